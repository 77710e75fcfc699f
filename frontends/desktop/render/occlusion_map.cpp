/*
 * Projects boxes onto a small grid of depths and tests others against it. begin must come first,
 * since it sizes the grid and stores the matrix that addBox and hidden both project with; a query
 * sees only the boxes added since then. Rounding goes opposite ways on the two sides: addBox
 * shrinks a face to the tiles it fills, hidden grows a solid to the tiles it touches, so errors
 * leave things drawn.
 */
#include "frontends/desktop/render/occlusion_map.h"

#include <algorithm>
#include <cmath>

namespace bv {
namespace {
// A point in tile units (x, y) and NDC depth (z); false when it lies outside the view's depth
// range, where GL would clip what it belongs to.
bool project(const glm::mat4& m, Vec3 p, Vec3& out) {
    const glm::vec4 c = m * glm::vec4(p, 1);
    // Tested before the divide: at or behind the eye, w is not positive and the quotient would be
    // meaningless or mirrored.
    if (c.w <= 0 || c.z < -c.w || c.z > c.w) return false;
    out = {(c.x / c.w * 0.5f + 0.5f) * OcclusionMap::kColumns,
           (c.y / c.w * 0.5f + 0.5f) * OcclusionMap::kRows, c.z / c.w};
    return true;
}
}  // namespace

std::array<Vec3, 8> boxCorners(const glm::mat4& world, Vec3 size) {
    std::array<Vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the +X, +Y and +Z side, so corner 5 is (+, -, +). The face
        // table in addBox relies on this numbering.
        const glm::vec4 local{(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                              (i & 4 ? 0.5f : -0.5f) * size.z, 1};
        out[static_cast<size_t>(i)] = Vec3(world * local);
    }
    return out;
}

void OcclusionMap::begin(const glm::mat4& viewProjection) {
    viewProjection_ = viewProjection;
    // Projected depths end at 1, so 2 is behind everything and an untouched tile can hide nothing.
    depth_.assign(static_cast<size_t>(kColumns * kRows), 2.0f);
}

void OcclusionMap::addBox(const glm::mat4& world, Vec3 size, Vec3 eye) {
    const auto c = boxCorners(world, size);
    // Each face's corners (indices into c, going round it) and the corner opposite across the box.
    static constexpr int kFaces[6][5] = {{0, 2, 6, 4, 1}, {1, 3, 7, 5, 0}, {0, 1, 5, 4, 2},
                                         {2, 3, 7, 6, 0}, {0, 1, 3, 2, 4}, {4, 5, 7, 6, 0}};
    for (const auto& f : kFaces) {
        const Vec3 a = c[f[0]], b = c[f[1]], d = c[f[3]];
        Vec3 normal = glm::cross(b - a, d - a);
        // Tested against the opposite corner, not taken from the winding, so a world matrix that
        // mirrors works too.
        if (glm::dot(normal, c[f[4]] - a) > 0) normal = -normal;  // outwards
        if (glm::dot(normal, eye - a) <= 0) continue;
        std::array<Vec3, 4> q;
        bool front = true;
        for (int i = 0; i < 4; ++i) front = front && project(viewProjection_, c[f[i]], q[i]);
        // A face that would need clipping is dropped whole, which only loses some hiding.
        if (!front) continue;
        float farthest = -2, x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vec3& p : q) {
            farthest = std::max(farthest, p.z);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        // The face's four edges as half-planes, inside positive whichever way it winds.
        float area = 0;
        for (int i = 0; i < 4; ++i) {
            const Vec3 p = q[static_cast<size_t>(i)], n = q[static_cast<size_t>((i + 1) % 4)];
            area += p.x * n.y - n.x * p.y;
        }
        // Twice the signed area in tiles; a face seen edge-on covers no tile.
        if (std::abs(area) < 1e-6f) continue;
        const float sign = area > 0 ? 1.0f : -1.0f;
        auto inside = [&](float x, float y) {
            for (int i = 0; i < 4; ++i) {
                const Vec3 p = q[static_cast<size_t>(i)], n = q[static_cast<size_t>((i + 1) % 4)];
                if (sign * ((n.x - p.x) * (y - p.y) - (n.y - p.y) * (x - p.x)) < 0) return false;
            }
            return true;
        };
        // Rounded inwards: x from 3.2 to 7.9 tries tiles 4 to 6.
        const int tx0 = std::max(0, static_cast<int>(std::ceil(x0))),
                  tx1 = std::min(kColumns, static_cast<int>(std::floor(x1)));
        const int ty0 = std::max(0, static_cast<int>(std::ceil(y0))),
                  ty1 = std::min(kRows, static_cast<int>(std::floor(y1)));
        // A tile is covered when its four corners are: the face is convex.
        for (int ty = ty0; ty < ty1; ++ty)
            for (int tx = tx0; tx < tx1; ++tx) {
                const auto fx = static_cast<float>(tx), fy = static_cast<float>(ty);
                if (!inside(fx, fy) || !inside(fx + 1, fy) || !inside(fx, fy + 1) ||
                    !inside(fx + 1, fy + 1))
                    continue;
                float& d = depth_[static_cast<size_t>(ty * kColumns + tx)];
                // Each face fills the tile alone, so the nearer of two may stand for both.
                d = std::min(d, farthest);
            }
    }
}

bool OcclusionMap::hidden(const std::array<Vec3, 8>& corners) const {
    float nearest = 2, x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec3& corner : corners) {
        Vec3 p;
        // With a corner out of depth range the bounds can't be trusted, so the solid counts as
        // visible.
        if (!project(viewProjection_, corner, p)) return false;
        nearest = std::min(nearest, p.z);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Rounded outwards: x from 3.2 to 7.9 checks tiles 3 to 7.
    const int tx0 = std::max(0, static_cast<int>(std::floor(x0))),
              tx1 = std::min(kColumns, static_cast<int>(std::floor(x1)) + 1);
    const int ty0 = std::max(0, static_cast<int>(std::floor(y0))),
              ty1 = std::min(kRows, static_cast<int>(std::floor(y1)) + 1);
    if (tx0 >= tx1 || ty0 >= ty1) return false;  // off the map: the view's culling decides
    // One tile not strictly nearer than the solid's nearest corner shows it. Equality counts as
    // visible, so an added box is not hidden by its own faces.
    for (int ty = ty0; ty < ty1; ++ty)
        for (int tx = tx0; tx < tx1; ++tx)
            if (depth_[static_cast<size_t>(ty * kColumns + tx)] >= nearest) return false;
    return true;
}

}  // namespace bv
