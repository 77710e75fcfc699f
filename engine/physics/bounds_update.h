#pragma once
// Bounds updates of the objects that may move. Bullet works every awake object's bounds out
// again in each step, and the trigger detection after the step does the same, though a car's
// trigger or a walker often stands where its bounds were last worked out, and a body after the
// step stands where it would reach (its two poses are one). The same bounds are then not worked
// out again; the broadphase is handed them as Bullet's own update would hand them.
#include <btBulletDynamicsCommon.h>

namespace bv::physics {

// Gives Bullet `o`'s bounds as btCollisionWorld::updateSingleAabb does (`o` in the world), the
// same values through the same arithmetic. When `o` is not a dynamic body (whose bounds also
// take in its next pose), stands as at the last update made here with the same shape, and its
// proxy still holds those bounds, they are not worked out again.
void updateBounds(btCollisionWorld& world, btCollisionObject& o);

}  // namespace bv::physics
