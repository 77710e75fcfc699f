/*
 * Finds the level rectangles that flat ground makes in the world, and tells whether a set of them
 * hides a given area. groundRectOf turns one placed shape into a rectangle or refuses it;
 * coveredBy takes such rectangles together, so several may share the work of covering one area.
 */
#include "frontends/desktop/render/ground_cover.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bv {
namespace {
constexpr float kSeam = 1e-3f;  // metres
}  // namespace

std::optional<GroundRect> groundRectOf(std::string_view shape, Vec3 size, const glm::mat4& world) {
    const bool box = shape == "box";
    if (!box && shape != "plane") return std::nullopt;
    // Shapes build their faces facing the object's +Y; an upturned one shows its underside.
    if (world[1].y <= 0) return std::nullopt;
    const float y = box ? size.y / 2 : 0;
    const std::array<glm::vec4, 4> local{{{-size.x / 2, y, -size.z / 2, 1},
                                          {size.x / 2, y, -size.z / 2, 1},
                                          {size.x / 2, y, size.z / 2, 1},
                                          {-size.x / 2, y, size.z / 2, 1}}};
    GroundRect r{1e30f, 1e30f, -1e30f, -1e30f, 0};
    // The corners go round the face in order, so corners 1 and 3 are the neighbours of corner 0,
    // as the cross product below needs.
    std::array<Vec3, 4> corner;
    for (size_t i = 0; i < local.size(); ++i) {
        corner[i] = Vec3(world * local[i]);
        r.minX = std::min(r.minX, corner[i].x), r.maxX = std::max(r.maxX, corner[i].x);
        r.minZ = std::min(r.minZ, corner[i].z), r.maxZ = std::max(r.maxZ, corner[i].z);
    }
    r.top = corner[0].y;
    for (const Vec3& c : corner)
        if (std::abs(c.y - r.top) > kSeam) return std::nullopt;  // tilted
    // Square to the axes when the face fills its bounding rectangle.
    const float face = glm::length(glm::cross(corner[1] - corner[0], corner[3] - corner[0]));
    const float bounds = (r.maxX - r.minX) * (r.maxZ - r.minZ);
    if (face <= 0 || std::abs(face - bounds) > 1e-3f * bounds) return std::nullopt;
    return r;
}

bool coveredBy(const GroundRect& area, float highest, const std::vector<GroundRect>& cover) {
    std::vector<const GroundRect*> over;
    std::vector<float> xs{area.minX, area.maxX}, zs{area.minZ, area.maxZ};
    for (const auto& r : cover) {
        // A rectangle below the highest point would let the ground poke through it, and one that
        // merely touches the area's edge covers none of it.
        if (r.top < highest || r.maxX <= area.minX || r.minX >= area.maxX ||
            r.maxZ <= area.minZ || r.minZ >= area.maxZ)
            continue;
        over.push_back(&r);
        // Only edges strictly inside the area cut it. For an area from 0 to 10 with rectangles 0
        // to 4 and 4 to 10, xs becomes 0, 4, 4, 10; the doubled edge gives a piece of no width,
        // which does no harm.
        for (float x : {r.minX, r.maxX})
            if (x > area.minX && x < area.maxX) xs.push_back(x);
        for (float z : {r.minZ, r.maxZ})
            if (z > area.minZ && z < area.maxZ) zs.push_back(z);
    }
    if (over.empty()) return false;
    std::sort(xs.begin(), xs.end());
    std::sort(zs.begin(), zs.end());
    // The rectangles' edges cut the area into pieces each wholly inside a rectangle or wholly
    // outside all of them: each piece's middle tells which.
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < zs.size(); ++j) {
            const float x = (xs[i] + xs[i + 1]) / 2, z = (zs[j] + zs[j + 1]) / 2;
            const bool inside = std::any_of(over.begin(), over.end(), [&](const GroundRect* r) {
                // A gap of 1 mm has its middle half a millimetre from either edge, so the margin
                // closes it.
                return x >= r->minX - kSeam && x <= r->maxX + kSeam && z >= r->minZ - kSeam &&
                       z <= r->maxZ + kSeam;
            });
            if (!inside) return false;
        }
    return true;
}

}  // namespace bv
