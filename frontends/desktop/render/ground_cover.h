#pragma once
// Where the town's flat ground (streets, pavements, kerbs, lawns) lies over the terrain. The
// terrain's cells wholly under it never show, so its mesh leaves them out: a software renderer
// would otherwise depth-test every one of their pixels a second time.
#include <optional>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/maths.h"

namespace bv {

// A horizontal world rectangle at height `top`.
struct GroundRect {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    float top = 0;
};

// The world rectangle of a plane (its face) or a box (its top) of `size`, placed by `world`,
// when that face lies level and square to the world's axes; else nothing.
std::optional<GroundRect> groundRectOf(std::string_view shape, Vec3 size, const glm::mat4& world);

// Whether the rectangles that reach up to `highest` or above, together, cover all of `area`
// (its top unread). Seams narrower than a millimetre count as covered.
bool coveredBy(const GroundRect& area, float highest, const std::vector<GroundRect>& cover);

}  // namespace bv
