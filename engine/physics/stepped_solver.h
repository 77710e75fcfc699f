#pragma once
// Bullet's sequential impulse solver, less its set-up when a solve has nothing to resolve.
#include <btBulletDynamicsCommon.h>

namespace bv::physics {

class SteppedSolver : public btSequentialImpulseConstraintSolver {
public:
    // Bullet's solve; a group with no joint and no manifold holding a point (most steps: cars on
    // their way, the truck on its wheels' rays) takes only what the solve would give it, each
    // body's forces, torques and gyroscopic impulse added to its velocities, without the solver
    // bodies, the empty iterations and their write-back.
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;

    // Solves that went the short way (for tests).
    long long freeSolves() const { return freeSolves_; }

    // A body's velocities as such a solve leaves them.
    struct FreeMotion {
        btVector3 linear{0, 0, 0}, angular{0, 0, 0};
    };
    // For a rigid body with mass that nothing touches: what the solve gives it, and giving it.
    static FreeMotion freeMotion(const btRigidBody& body, const btContactSolverInfo& info);
    static void moveFree(btRigidBody& body, const FreeMotion& motion, const btContactSolverInfo& info);

private:
    btAlignedObjectArray<FreeMotion> motions_;  // by place in the group
    long long freeSolves_ = 0;
};

}  // namespace bv::physics
