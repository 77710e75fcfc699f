#pragma once
// The scene's GLSL 3.30 sources: the lit, patterned instances, their shadow depth, the sky, and
// the view drawn smaller stretched over the window.
namespace bv::shaders {

// Without their version line: the renderer adds it, the PATTERN each program is built for and
// kScenePatterns, what both stages make of that pattern.
extern const char* const kScenePatterns;
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;

}  // namespace bv::shaders
