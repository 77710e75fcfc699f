// Rays against the terrain: Bullet's height-field ray test without its per-corner reads and its
// set-up for shapes of every kind, for the rays that stay within one cell.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "engine/physics/terrain_shape.h"

namespace bv::physics {
namespace {

// Hands a triangle's hit on as Bullet's ray test of a concave shape does: the normal turned
// into the world, the cell's column and row as the shape part and the triangle index.
struct TerrainRayBridge final : btTriangleRaycastCallback {
    TerrainRayBridge(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb,
                     const btCollisionObject& object, const btTransform& pose)
        : btTriangleRaycastCallback(from, to, cb.m_flags), cb(cb), object(object), pose(pose) {}

    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId,
                       int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        const btVector3 hitNormalWorld = pose.getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult result(&object, &shapeInfo, hitNormalWorld, hitFraction);
        return cb.addSingleResult(result, true);
    }

    btCollisionWorld::RayResultCallback& cb;
    const btCollisionObject& object;
    const btTransform& pose;
};

}  // namespace

void TerrainShape::rayTest(const btTransform& rayFrom, const btTransform& rayTo, const btCollisionObject& object,
                           btCollisionWorld::RayResultCallback& cb) const {
    const btTransform& pose = object.getWorldTransform();
    if ((cb.m_flags & btTriangleRaycastCallback::kF_DisableHeightfieldAccelerator) || m_flipQuadEdges ||
        m_useDiamondSubdivision || m_useZigzagSubdivision || m_upAxis != 1) {
        btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(&object), this, pose, cb);
        return;
    }
    // The ray in the shape's frame, and its ends on the grid, worked out as Bullet works them out.
    const btTransform toShape = pose.inverse();
    const btVector3 from = toShape * rayFrom.getOrigin();
    const btVector3 to = toShape * rayTo.getOrigin();
    TerrainRayBridge bridge(from, to, cb, object, pose);
    bridge.m_hitFraction = cb.m_closestHitFraction;
    btVector3 begin = from / m_localScaling;
    btVector3 end = to / m_localScaling;
    begin += m_localOrigin;
    end += m_localOrigin;
    const int x = static_cast<int>(std::floor(begin.x())), z = static_cast<int>(std::floor(begin.z()));
    if (x != static_cast<int>(std::floor(end.x())) || z != static_cast<int>(std::floor(end.z()))) {
        performRaycast(&bridge, from, to);
        return;
    }
    if (x < 0 || z < 0 || x >= m_heightStickWidth - 1 || z >= m_heightStickLength - 1) return;
    // The cell's two triangles, corners in Bullet's order for a grid split neither flipped nor
    // in diamonds.
    btVector3 triangle[3] = {corner(x, z), corner(x, z + 1), corner(x + 1, z)};
    bridge.processTriangle(triangle, x, z);
    triangle[0] = corner(x + 1, z);
    triangle[2] = corner(x + 1, z + 1);
    bridge.processTriangle(triangle, x, z);
}

}  // namespace bv::physics
