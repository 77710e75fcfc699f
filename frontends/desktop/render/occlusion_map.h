#pragma once
// A coarse depth map, in screen tiles, of the faces of a few big boxes near the camera (the
// town's buildings), to skip drawing what they hide wholly: a software renderer pays for every
// pixel it rasterises, even those its depth test then throws away. Conservative: a tile holds a
// face's farthest depth and only when the face covers all of it, so nothing that shows is
// skipped.
#include <array>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/maths.h"

namespace bv {

class OcclusionMap {
  public:
    static constexpr int kColumns = 80, kRows = 45;

    // Empties the map for a view.
    void begin(const glm::mat4& viewProjection);
    // Adds the faces turned to `eye` of a box of `size` centred on the origin, placed by `world`.
    void addBox(const glm::mat4& world, Vec3 size, Vec3 eye);
    // Whether all of the solid these world points enclose lies behind what was added.
    bool hidden(const std::array<Vec3, 8>& corners) const;

  private:
    glm::mat4 viewProjection_{1};
    std::vector<float> depth_;  // per tile, NDC; 2 where nothing was added
};

// The eight corners of a box of `size` centred on the origin, placed by `world`.
std::array<Vec3, 8> boxCorners(const glm::mat4& world, Vec3 size);

}  // namespace bv
