#pragma once
// Bounds updates of the objects that may move. Bullet works every awake object's bounds out
// again in each step, and the trigger detection after the step does the same, though a car's
// trigger or a walker often stands where its bounds were last worked out. Given the same bounds,
// the broadphase only moves the object's proxy to the current stage's list (that keeps it among
// the moving ones); that is all that is done then, so the broadphase ends as it would have.
#include <btBulletDynamicsCommon.h>

namespace bv::physics {

// Gives Bullet `o`'s bounds as btCollisionWorld::updateSingleAabb does (`o` in the world, which
// has a btDbvtBroadphase). When `o` is not a dynamic body (whose bounds also take in its next
// pose), stands as at the last update made here with the same shape, and its proxy still holds
// those bounds inside its leaf among the moving ones, the bounds are not worked out again.
void updateBounds(btCollisionWorld& world, btCollisionObject& o);

}  // namespace bv::physics
