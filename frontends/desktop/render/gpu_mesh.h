#pragma once
// A mesh in GL buffers with a vertex array that also reads per-instance values (world matrix,
// colour, pattern parameters) from the renderer's instance buffer.
#include <epoxy/gl.h>

#include "frontends/desktop/render/mesh_builder.h"

namespace bv {

// What each drawn instance hands the shaders.
struct InstanceData {
    float world[16];
    float color[4];
    float params[4];  // pattern, then the second material's colour (trim)
};

class GpuMesh {
  public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    // Draws `count` instances read from `instanceBuffer` at byte `offset`.
    void draw(GLuint instanceBuffer, size_t offset, int count) const;
    float radius() const { return radius_; }

  private:
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
    GLsizei indexCount_ = 0;
    float radius_ = 0;
};

}  // namespace bv
