#pragma once
// The 3D renderer: draws a render snapshot from its camera. Meshes are built once per asset
// (shape and size; each terrain once per height field); draws are batched by mesh and pattern
// with instancing, after culling by the camera's view; one sun with a shadow map near the
// camera, ambient light from sky and ground, a sky and distance haze.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include "frontends/desktop/render/gl_program.h"
#include "frontends/desktop/render/gpu_mesh.h"

namespace bv {

struct RenderSnapshot;

class SceneRenderer {
  public:
    // Compiles the depth and sky shaders (each pattern's lit one when first drawn); a failure is
    // reported once and the renderer then draws nothing (or not that pattern).
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the bound framebuffer's viewport of `width` x `height`; returns the draw calls.
    int draw(const RenderSnapshot& snapshot, int width, int height);

  private:
    struct Batch {
        int pattern;
        const GpuMesh* mesh;
        size_t first;  // into instances_
        int count;
    };
    const GpuMesh& meshFor(const std::string& shape, glm::vec3 size);
    const GpuMesh& terrainMesh(const struct RenderTerrain& terrain);
    // Adds to instances_, and fills `batches` with, what lies inside `viewProjection`'s view
    // (with `castersOnly`, what casts a shadow).
    void collect(const RenderSnapshot& snapshot, const glm::mat4& viewProjection, bool castersOnly,
                 std::vector<Batch>& batches);
    // With `lit`, each batch in its pattern's program; else in the program bound.
    int drawBatches(const std::vector<Batch>& batches, bool lit);
    void makeShadowMap();

    // The lit program of one pattern, built when first needed; null when it failed to build.
    const GlProgram* litProgram(int pattern);
    void setLitUniforms(const GlProgram& program);

    bool ready_ = false;
    GlProgram shadow_, sky_;
    std::map<int, std::unique_ptr<GlProgram>> lit_;
    std::map<int, bool> litFailed_;
    // This frame's lit-pass values, set on each lit program as it is bound.
    struct LitFrame {
        glm::mat4 viewProjection{1}, shadowMatrix{1};
        glm::vec3 toSun{0}, sunColor{0}, sky{0}, ground{0}, haze{0}, camera{0};
    } frame_;
    GLuint instanceBuffer_ = 0;
    GLuint skyVao_ = 0;
    GLuint shadowFramebuffer_ = 0, shadowTexture_ = 0;
    std::map<std::string, std::unique_ptr<GpuMesh>> meshes_;
    std::map<std::uint64_t, std::unique_ptr<GpuMesh>> terrains_;
    std::vector<InstanceData> instances_;
    std::vector<Batch> viewBatches_, shadowBatches_;
    std::vector<const GpuMesh*> meshOf_;  // per snapshot mesh, this frame
    std::vector<int> patternOf_;          // per snapshot material, this frame (-1: not yet)
    size_t bufferCapacity_ = 0;
};

}  // namespace bv
