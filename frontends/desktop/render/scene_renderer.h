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
#include "frontends/desktop/render/ground_cover.h"
#include "frontends/desktop/render/occlusion_map.h"
#include "frontends/desktop/render/gpu_mesh.h"

namespace bv {

struct RenderSnapshot;

class SceneRenderer {
  public:
    // Compiles and links every program and has the driver make its code for each (see warmUp),
    // before the first frame, into the framebuffer bound (the one it will draw into, with depth). A failure is reported once and the renderer then draws nothing (or
    // not that pattern).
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
    const GpuMesh& meshFor(const std::string& shape, glm::vec3 size, int sides = kRoundSides);
    const GpuMesh& terrainMesh(const struct RenderTerrain& terrain);
    // Adds to instances_, and fills `batches` with, what lies inside `viewProjection`'s view
    // (with `castersOnly`, what casts a shadow); with an `eye`, in the order to draw from it.
    void collect(const RenderSnapshot& snapshot, const glm::mat4& viewProjection, bool castersOnly,
                 const Vec3* eye, std::vector<Batch>& batches);
    // From `buffer`'s instances; with `lit`, each batch in its pattern's program, else in the
    // program bound.
    int drawBatches(const std::vector<Batch>& batches, GLuint buffer, bool lit);
    void makeShadowMap();

    // The lit program of one pattern, built when first needed; null when it failed to build.
    const GlProgram* litProgram(int pattern);
    // Builds every program and draws each once with nothing to show, in its pass's state, so
    // that the driver also makes its code for them: a software renderer does that at a
    // program's first draw, which with a cold shader cache would stall the first frame of play
    // by a second.
    void warmUp();
    void setLitUniforms(const GlProgram& program);

    bool ready_ = false;
    int framesDrawn_ = 0;
    GLuint warmInstance_ = 0;  // one instance of zero size
    GlProgram shadow_, sky_;
    std::map<int, std::unique_ptr<GlProgram>> lit_;
    std::map<int, bool> litFailed_;
    // This frame's lit-pass values, set on each lit program as it is bound.
    struct LitFrame {
        glm::mat4 viewProjection{1}, shadowMatrix{1};
        glm::vec3 toSun{0}, sunColor{0}, sky{0}, ground{0}, haze{0}, camera{0};
    } frame_;
    // Each pass's instances in a buffer of its own: the view's are written while the sun's are
    // still being drawn.
    struct InstanceBuffer {
        GLuint id = 0;
        size_t capacity = 0;
        void upload(const std::vector<InstanceData>& instances);
    } shadowInstances_, viewInstances_;
    GLuint skyVao_ = 0;
    GLuint shadowFramebuffer_ = 0, shadowTexture_ = 0;
    std::map<std::string, std::unique_ptr<GpuMesh>> meshes_;
    struct TerrainMesh {
        std::unique_ptr<GpuMesh> mesh;
        int lastFrame = 0;  // framesDrawn_ when last drawn
    };
    std::map<std::uint64_t, TerrainMesh> terrains_;  // by height field and the ground over it
    OcclusionMap occlusion_;  // the view's, from its nearest big boxes
    std::vector<std::pair<float, const struct RenderItem*>> occluders_;  // by distance squared
    std::vector<GroundRect> groundCover_;            // this frame's, from the view's collect
    std::vector<InstanceData> instances_;
    std::vector<Batch> viewBatches_, shadowBatches_;
    std::vector<const GpuMesh*> meshOf_;  // per snapshot mesh, this frame
    std::vector<int> patternOf_;          // per snapshot material, this frame (-1: not yet)
};

}  // namespace bv
