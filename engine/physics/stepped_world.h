#pragma once
// Bullet's world as the physics world steps it: the same step, less work Bullet does that can
// change nothing here.
#include <btBulletDynamicsCommon.h>

namespace bv::physics {

class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // Each bounds update made through updateBounds (bounds_update.h).
    void updateAabbs() override;

protected:
    // Continuous collision's contacts made only for bodies with a motion threshold.
    void createPredictiveContacts(btScalar timeStep) override;
    // The spin's gyroscopic term worked out only for bodies that spin.
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    btAlignedObjectArray<btRigidBody*> unspun_;  // bodies whose term is off for this solve
};

}  // namespace bv::physics
