/*
 * Keeps the running terrains in order of activation, answers height queries from the grid and
 * builds the Bullet shape over the same points. Enabling, disabling and destruction all go through
 * the list and advance a change counter, which makes the answer kept by active() stale. Sampling
 * reads the scene's heights directly, while the collider reads a copy taken when the shape is
 * made. Making the shape also sets the offset that the shape's pose adds, so the pose is right
 * only after that.
 */
#include "engine/physics/terrain.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/terrain_shape.h"

namespace bv {
namespace {
// Running terrains in the order they became active.
std::vector<Ref<Terrain>>& activeTerrains() {
    static std::vector<Ref<Terrain>> list;
    return list;
}
}  // namespace

void Terrain::forget(const Terrain* t) {
    // Empty references are dropped along the way. The counter advances even when nothing was
    // erased, so active() cannot go on returning a pointer to a terrain being destroyed.
    std::erase_if(activeTerrains(), [t](const Ref<Terrain>& r) { return !r || r.get() == t; });
    ++listChanges_;
}

void Terrain::bind(Binding<Terrain>& b) {
    bindBase(b);
    b.field("width", &Terrain::width)
        .field("length", &Terrain::length)
        .field("spacing", &Terrain::spacing)
        .field("heights", &Terrain::heights);
}

Terrain::~Terrain() { forget(this); }

void Terrain::onEnable() {
    // Removing it first keeps the terrain from being listed twice and puts it last, where
    // findActive looks first.
    forget(this);
    activeTerrains().emplace_back(this);
    ++listChanges_;
    ShapeCollider::onEnable();
}

void Terrain::onDisable() {
    forget(this);
    ShapeCollider::onDisable();
}

Terrain* Terrain::findActive() {
    kept_ = nullptr;
    keptAt_ = listChanges_;
    auto& list = activeTerrains();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (Terrain* t = it->get(); t && t->running()) return kept_ = t;
    return nullptr;
}

bool Terrain::valid() const {
    // The size checks come first, so a negative width or length never reaches the unsigned
    // product; a NaN spacing fails as well.
    return width >= 2 && length >= 2 && spacing > 0 &&
           heights.size() == static_cast<size_t>(width) * static_cast<size_t>(length);
}

float Terrain::sampleKeeping(float x, float z, Cell* keep) const {
    if (!valid() || !attached() || !std::isfinite(x) || !std::isfinite(z)) return 0;
    const Vec3 base = gameObject()->position();
    const float u = std::clamp((x - base.x) / spacing, 0.0f, static_cast<float>(width - 1));
    const float v = std::clamp((z - base.z) / spacing, 0.0f, static_cast<float>(length - 1));
    // At the far edge u is width - 1, so the cell is held one back: with width 5, u = 4 gives i =
    // 3 and fu = 1, and h(i + 1, j) stays on the grid.
    const int i = std::min(static_cast<int>(u), width - 2);
    const int j = std::min(static_cast<int>(v), length - 2);
    const float fu = u - static_cast<float>(i), fv = v - static_cast<float>(j);
    auto h = [this](int a, int b) { return heights[static_cast<size_t>(b * width + a)]; };
    // The last cell of a row or column takes every coordinate up to the grid's end.
    const float uLast = static_cast<float>(width - 1), vLast = static_cast<float>(length - 1);
    // With width 5 the last cell ends at 5, not 4, so a point clamped to u = 4 still passes the
    // strict u < uEnd test in sampleHeight.
    const float uEnd = i == width - 2 ? uLast + 1 : static_cast<float>(i + 1);
    const float vEnd = j == length - 2 ? vLast + 1 : static_cast<float>(j + 1);
    Cell cell{serial(), i, j, uEnd, vEnd, uLast, vLast, h(i, j), h(i + 1, j), h(i, j + 1), h(i + 1, j + 1)};
    if (keep) *keep = cell;
    return triangleHeight(cell, fu, fv);
}

std::unique_ptr<btCollisionShape> Terrain::makeShape(Vec3) const {
    if (!valid()) {
        if (width < 2 || length < 2)
            setupFault("width", fmt::format("the grid needs at least 2 × 2 points, got {} × {}", width, length));
        else if (!(spacing > 0))
            setupFault("spacing", "must be greater than 0");
        else
            setupFault("heights", fmt::format("expected width × length = {} heights, got {}",
                                              static_cast<long long>(width) * length, heights.size()));
        return nullptr;
    }
    // A NaN has no order, so the minimum and maximum below need finite heights.
    if (!std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); })) {
        setupFault("heights", "every height must be a finite number");
        return nullptr;
    }
    collisionHeights_ = heights;
    const auto [lo, hi] = std::minmax_element(collisionHeights_.begin(), collisionHeights_.end());
    auto shape = std::make_unique<physics::TerrainShape>(width, length, collisionHeights_.data(), *lo, *hi);
    // Only the grid is stretched; heights are already in world units.
    shape->setLocalScaling(btVector3(spacing, 1, spacing));
    // Bullet centres the shape on its grid and on the middle of its height range.
    shapeOffset_ = Vec3{0.5f * spacing * static_cast<float>(width - 1), 0.5f * (*lo + *hi),
                        0.5f * spacing * static_cast<float>(length - 1)};
    return shape;
}

Pose Terrain::shapePose() const { return Pose{gameObject()->position() + shapeOffset_, Quat{1, 0, 0, 0}}; }

}  // namespace bv
