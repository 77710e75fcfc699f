#pragma once
// The scene's GLSL 3.30 sources: the lit, patterned instances, their shadow depth, and the sky.
namespace bv::shaders {

extern const char* const kSceneVertex;
// Without its version line: the renderer adds it and the PATTERN it is built for.
extern const char* const kSceneFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace bv::shaders
