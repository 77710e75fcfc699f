#include "engine/physics/terrain_shape.h"

#include <algorithm>
#include <cmath>

namespace bv::physics {
namespace {

// Bullet's rounding of a grid coordinate to the nearest grid point.
int quantized(btScalar x) { return x < 0 ? static_cast<int>(x - 0.5f) : static_cast<int>(x + 0.5f); }

}  // namespace

TerrainShape::TerrainShape(int width, int length, const float* heights, float minHeight, float maxHeight)
    : btHeightfieldTerrainShape(width, length, heights, minHeight, maxHeight, 1, false) {
    measureCells();
}

void TerrainShape::setLocalScaling(const btVector3& scaling) {
    btHeightfieldTerrainShape::setLocalScaling(scaling);
    measureCells();
}

void TerrainShape::measureCells() {
    // Each corner as Bullet's walk reads it (getVertex), so the comparisons below are its own.
    const int cellsX = m_heightStickWidth - 1, cellsZ = m_heightStickLength - 1;
    cells_.assign(static_cast<size_t>(cellsX) * static_cast<size_t>(cellsZ), Range(0, 0));
    for (int j = 0; j < cellsZ; ++j)
        for (int x = 0; x < cellsX; ++x) {
            btVector3 v;
            getVertex(x, j, v);
            Range r(v.y(), v.y());
            for (auto [dx, dz] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                getVertex(x + dx, j + dz, v);
                r.min = std::min(r.min, v.y());
                r.max = std::max(r.max, v.y());
            }
            cells_[static_cast<size_t>(j * cellsX + x)] = r;
        }
}

bool TerrainShape::mayTouch(const btVector3& aabbMin, const btVector3& aabbMax) const {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(aabbMin[i]) || !std::isfinite(aabbMax[i])) return true;
    const int cellsX = m_heightStickWidth - 1, cellsZ = m_heightStickLength - 1;
    // The cells Bullet's walk visits for this box: its grid window, worked out as it works it
    // out (scaled, shifted, clamped and rounded to grid points), widened by a cell each way.
    const btVector3 inverse(1 / m_localScaling.x(), 1 / m_localScaling.y(), 1 / m_localScaling.z());
    btVector3 lo = aabbMin * inverse;
    btVector3 hi = aabbMax * inverse;
    lo += m_localOrigin;
    hi += m_localOrigin;
    lo.setMax(m_localAabbMin);
    lo.setMin(m_localAabbMax);
    hi.setMax(m_localAabbMin);
    hi.setMin(m_localAabbMax);
    const int startX = std::max(0, quantized(lo.x()) - 1), endX = std::min(cellsX, quantized(hi.x()) + 1);
    const int startZ = std::max(0, quantized(lo.z()) - 1), endZ = std::min(cellsZ, quantized(hi.z()) + 1);
    const Range up(aabbMin.y(), aabbMax.y());
    for (int j = startZ; j < endZ; ++j)
        for (int x = startX; x < endX; ++x)
            if (cells_[static_cast<size_t>(j * cellsX + x)].overlaps(up)) return true;
    return false;
}

void TerrainShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                       const btVector3& aabbMax) const {
    // Bullet skips each triangle whose height range misses the box's; a cell's range holds both
    // of its triangles' ranges, so when no cell meets the box no triangle does.
    if (!mayTouch(aabbMin, aabbMax)) return;
    btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
}

}  // namespace bv::physics
