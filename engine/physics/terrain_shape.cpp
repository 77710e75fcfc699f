#include "engine/physics/terrain_shape.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "engine/physics/pair_pass.h"

namespace bv::physics {
namespace {

// Marks a shape as this terrain, so a pair can tell it without a cast.
constexpr int kTerrainShapeTag = 0x7e44a1;

// Bullet's rounding of a grid coordinate to the nearest grid point.
int quantized(btScalar x) { return x < 0 ? static_cast<int>(x - 0.5f) : static_cast<int>(x + 0.5f); }

}  // namespace

TerrainShape::TerrainShape(int width, int length, const float* heights, float minHeight, float maxHeight)
    : btHeightfieldTerrainShape(width, length, heights, minHeight, maxHeight, 1, false) {
    setUserIndex(kTerrainShapeTag);
    measureCells();
}

void TerrainShape::setLocalScaling(const btVector3& scaling) {
    btHeightfieldTerrainShape::setLocalScaling(scaling);
    measureCells();
    clearBoxes_.fill(ClearBox{});
    clearNext_.fill(0);
}

void TerrainShape::measureCells() {
    // Each corner as Bullet's walk reads it (getVertex), so the comparisons below are its own.
    const int cellsX = m_heightStickWidth - 1, cellsZ = m_heightStickLength - 1;
    corners_.resize(static_cast<size_t>(m_heightStickWidth) * static_cast<size_t>(m_heightStickLength));
    for (int j = 0; j < m_heightStickLength; ++j)
        for (int x = 0; x < m_heightStickWidth; ++x) {
            btVector3 v;
            getVertex(x, j, v);
            corners_[static_cast<size_t>(j) * static_cast<size_t>(m_heightStickWidth) + static_cast<size_t>(x)] = v;
        }
    cells_.assign(static_cast<size_t>(cellsX) * static_cast<size_t>(cellsZ), Range(0, 0));
    for (int j = 0; j < cellsZ; ++j)
        for (int x = 0; x < cellsX; ++x) {
            Range r(corner(x, j).y(), corner(x, j).y());
            for (auto [dx, dz] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                r.min = std::min(r.min, corner(x + dx, j + dz).y());
                r.max = std::max(r.max, corner(x + dx, j + dz).y());
            }
            cells_[static_cast<size_t>(j * cellsX + x)] = r;
        }
}

TerrainShape::Window TerrainShape::windowOf(const btVector3& aabbMin, const btVector3& aabbMax) const {
    // The cells Bullet's walk visits for this box: its grid window, worked out as it works it
    // out (scaled, shifted, clamped and rounded to grid points), widened by a cell each way.
    const int cellsX = m_heightStickWidth - 1, cellsZ = m_heightStickLength - 1;
    const btVector3 inverse(1 / m_localScaling.x(), 1 / m_localScaling.y(), 1 / m_localScaling.z());
    btVector3 lo = aabbMin * inverse;
    btVector3 hi = aabbMax * inverse;
    lo += m_localOrigin;
    hi += m_localOrigin;
    lo.setMax(m_localAabbMin);
    lo.setMin(m_localAabbMax);
    hi.setMax(m_localAabbMin);
    hi.setMin(m_localAabbMax);
    return Window{std::max(0, quantized(lo.x()) - 1), std::min(cellsX, quantized(hi.x()) + 1),
                  std::max(0, quantized(lo.z()) - 1), std::min(cellsZ, quantized(hi.z()) + 1)};
}

const TerrainShape* TerrainShape::of(const btCollisionShape& shape) {
    return shape.getUserIndex() == kTerrainShapeTag ? static_cast<const TerrainShape*>(&shape) : nullptr;
}

bool TerrainShape::mayTouch(const btVector3& aabbMin, const btVector3& aabbMax) const {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(aabbMin[i]) || !std::isfinite(aabbMax[i])) return true;
    const int cellsX = m_heightStickWidth - 1;
    const Window w = windowOf(aabbMin, aabbMax);
    const Range up(aabbMin.y(), aabbMax.y());
    for (int j = w.startZ; j < w.endZ; ++j)
        for (int x = w.startX; x < w.endX; ++x)
            if (cells_[static_cast<size_t>(j * cellsX + x)].overlaps(up)) return true;
    return false;
}

bool TerrainShape::missesConvex(const btCollisionShape& convex, const btTransform& convexPose,
                                const btTransform& terrainPose, const void* asker) const {
    if (!convex.isConvex()) return false;
    btVector3 lo, hi;
    convex.getAabb(convexPose, lo, hi);
    return missesBox(lo, hi, terrainPose, asker);
}

bool TerrainShape::missesSweep(const btConvexShape& convex, const btTransform& from, const btTransform& to,
                               const btTransform& terrainPose, const void* asker) const {
    // The sweep's box: the shape's bounds turned as at the way's end, round every point of the
    // way (Bullet's, in the terrain's frame, differs from it only by rounding).
    btVector3 lo, hi;
    convex.getAabb(btTransform(to.getBasis()), lo, hi);
    btVector3 wayLo = from.getOrigin(), wayHi = from.getOrigin();
    wayLo.setMin(to.getOrigin());
    wayHi.setMax(to.getOrigin());
    return missesBox(wayLo + lo, wayHi + hi, terrainPose, asker);
}

bool TerrainShape::missesBox(const btVector3& lo, const btVector3& hi, const btTransform& terrainPose,
                             const void* asker) const {
    if (!(terrainPose.getBasis() == btMatrix3x3::getIdentity())) return false;
    const btVector3& origin = terrainPose.getOrigin();
    if (!asker) return !reaches(lo, hi, origin);
    // A box inside one that reaches no cell reaches none either (its window and height range,
    // and its slack, lie inside the larger's). The boxes of the asker's set, among them its
    // own last one round where it was, answer while it stays inside one; else one round where
    // it is now is tried first, in place of its own (or, for a new asker, of the set's next).
    const std::size_t set = (reinterpret_cast<std::uintptr_t>(asker) * 0x9E3779B97F4A7C15ull >> 60) % kClearSets;
    ClearBox* ways = &clearBoxes_[set * kClearWays];
    ClearBox* own = nullptr;
    for (std::size_t i = 0; i < kClearWays; ++i) {
        if (ways[i].holds(lo, hi, origin)) return true;
        if (ways[i].asker == asker) own = &ways[i];
    }
    // Little room up and down: a car's trigger rides just above the ground.
    const btVector3 room(kClearRoom, kClearRoom / 100, kClearRoom);
    if (!reaches(lo - room, hi + room, origin)) {
        if (!own) {
            own = &ways[clearNext_[set]];
            clearNext_[set] = static_cast<std::uint8_t>((clearNext_[set] + 1) % kClearWays);
        }
        *own = ClearBox{lo - room, hi + room, origin, asker};
        return true;
    }
    return !reaches(lo, hi, origin);
}

bool TerrainShape::reaches(const btVector3& lo, const btVector3& hi, const btVector3& origin) const {
    // The pass's box is the convex's bounds at its pose in the terrain's frame (here the pose
    // less the terrain's origin), widened by the terrain's margin. Taking the origin off the
    // world bounds instead rounds differently by a few units in the last place of the
    // coordinates; the slack covers that many times over.
    btVector3 far = lo.absolute();
    far.setMax(hi.absolute());
    far.setMax(origin.absolute());
    const btScalar reach = std::max<btScalar>(1, far[far.maxAxis()]);
    const btScalar slack = getMargin() + 1e-5f * reach;
    const btVector3 widen(slack, slack, slack);
    return mayTouch(lo - origin - widen, hi - origin + widen);
}

namespace {

// The terrain on one side of a pair whose other side is convex, or null; `convex` is then set to
// the other side.
const TerrainShape* terrainAgainstConvex(const btCollisionObject& a, const btCollisionObject& b,
                                         const btCollisionObject*& convex) {
    for (auto [terrain, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        const TerrainShape* shape = TerrainShape::of(*terrain->getCollisionShape());
        if (!shape || !other->getCollisionShape()->isConvex()) continue;
        convex = other;
        return shape;
    }
    return nullptr;
}

}  // namespace

bool terrainPassAddsNothing(const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionObject* convex = nullptr;
    const TerrainShape* terrain = terrainAgainstConvex(a, b, convex);
    if (!terrain) return false;
    const btCollisionObject& ground = convex == &a ? b : a;
    return terrain->missesConvex(*convex->getCollisionShape(), convex->getWorldTransform(),
                                 ground.getWorldTransform(), convex);
}

bool pairPassChangesNothing(const btBroadphasePair& pair, btManifoldArray& scratch) {
    if (!pair.m_algorithm) return false;
    const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const btCollisionObject* convex = nullptr;
    const TerrainShape* terrain = terrainAgainstConvex(a, b, convex);
    if (!terrain) return false;
    const btCollisionObject& ground = convex == &a ? b : a;
    // The pairs' passes run where the broadphase holds an awake object's bounds as it stands
    // (the step's, or the trigger detection's after its refresh): they hold the convex's own
    // bounds, widened by the contact distance, so they answer for them without working them out.
    const btBroadphaseProxy& held = convex == &a ? *pair.m_pProxy0 : *pair.m_pProxy1;
    const bool misses = convex->isActive()
                            ? terrain->missesBox(held.m_aabbMin, held.m_aabbMax, ground.getWorldTransform(), convex)
                            : terrain->missesConvex(*convex->getCollisionShape(), convex->getWorldTransform(),
                                                    ground.getWorldTransform(), convex);
    if (!misses) return false;
    assert(terrain->missesConvex(*convex->getCollisionShape(), convex->getWorldTransform(), ground.getWorldTransform()));
    return holdsNoPoint(pair, scratch);
}

void TerrainShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                       const btVector3& aabbMax) const {
    // Bullet skips each triangle whose height range misses the box's; a cell's range holds both
    // of its triangles' ranges, so when no cell meets the box no triangle does.
    if (!mayTouch(aabbMin, aabbMax)) return;
    btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
}

}  // namespace bv::physics
