#pragma once
// Whether two boxes overlap, by the separating-axis test on their half extents (margins
// included): their three face axes each and the nine crossings of their edges. It is the test
// Bullet's box-box detector makes before it works out any contact point, with its tolerances
// (edge axes a little widened and 1 float epsilon of slack), so it answers what that detector
// answers for "do they touch" without building the points and their manifold.
#include <btBulletCollisionCommon.h>

namespace bv::physics {

bool boxesOverlap(const btVector3& halfA, const btTransform& poseA, const btVector3& halfB,
                  const btTransform& poseB);

// The same for two collision objects whose shapes are both boxes.
bool boxesOverlap(const btCollisionObject& a, const btCollisionObject& b);

inline bool bothBoxes(const btCollisionObject& a, const btCollisionObject& b) {
    return a.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
           b.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

}  // namespace bv::physics
