#include "engine/physics/stepped_solver.h"

#include "engine/physics/same_bits.h"

#include <cassert>
#include <vector>

namespace bv::physics {
namespace {

// Marks a body of the group while its solve is looked at; the solve leaves every one at -1.
constexpr int kInGroup = -2;

// The solver makes a body of its own for a rigid body with mass or a kinematic one, and writes
// its velocities back; every other object is the one fixed body, which it never writes.
bool solverMoves(const btCollisionObject& o) {
    const btRigidBody* rb = btRigidBody::upcast(&o);
    return rb && (rb->getInvMass() != 0 || rb->isKinematicObject());
}

// Whether the solve of this group resolves nothing: no joint, no manifold point, and every
// object of its manifolds either one of the group's bodies or fixed (a kinematic body or one of
// another group would be given a solver body of its own and written back).
bool nothingToResolve(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                      int numConstraints) {
    if (numConstraints != 0) return false;
    for (int i = 0; i < numManifolds; ++i)
        if (manifolds[i]->getNumContacts() != 0) return false;
    for (int i = 0; i < numBodies; ++i) bodies[i]->setCompanionId(kInGroup);
    bool alone = true;
    for (int i = 0; i < numManifolds && alone; ++i) {
        for (const btCollisionObject* o : {manifolds[i]->getBody0(), manifolds[i]->getBody1()})
            if (o->getCompanionId() != kInGroup && solverMoves(*o)) alone = false;
    }
    for (int i = 0; i < numBodies; ++i) bodies[i]->setCompanionId(-1);
    return alone;
}

}  // namespace

// What the solve gives a body that nothing touches: its velocities with the step's external
// impulses added, as Bullet's solver body takes them in (initSolverBody, convertBodies) and
// writes them back (writeBackBodies), the resolved change of zero added first.
SteppedSolver::FreeMotion SteppedSolver::freeMotion(const btRigidBody& rb, const btContactSolverInfo& info) {
    const btScalar dt = info.m_timeStep;
    const btVector3 forceImpulse = rb.getTotalForce() * rb.getInvMass() * dt;
    btVector3 torqueImpulse = rb.getTotalTorque() * rb.getInvInertiaTensorWorld() * dt;
    if (rb.getInvMass() != 0) {
        if (rb.getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT)
            torqueImpulse -= rb.computeGyroscopicForceExplicit(info.m_maxGyroscopicForce) * rb.getInvInertiaTensorWorld() * dt;
        if (rb.getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD)
            torqueImpulse += rb.computeGyroscopicImpulseImplicit_World(dt);
        if (rb.getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
            torqueImpulse += rb.computeGyroscopicImpulseImplicit_Body(dt);
    }
    const btVector3 none(0, 0, 0);
    btVector3 linear = rb.getLinearVelocity(), angular = rb.getAngularVelocity();
    linear += none;  // a -0 becomes +0, as the solver's sum makes it
    angular += none;
    return {linear + forceImpulse, angular + torqueImpulse};
}

void SteppedSolver::moveFree(btRigidBody& rb, const FreeMotion& motion, const btContactSolverInfo& info) {
    rb.setLinearVelocity(motion.linear);
    rb.setAngularVelocity(motion.angular);
    // The solver puts back the pose it took in when it has no push to correct it by.
    if (info.m_splitImpulse) rb.setWorldTransform(btTransform(rb.getWorldTransform()));
}

btScalar SteppedSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                   int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
    if (!nothingToResolve(bodies, numBodies, manifolds, numManifolds, numConstraints))
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                               numConstraints, info, debugDrawer, dispatcher);
    ++freeSolves_;
    motions_.resize(0);
    for (int i = 0; i < numBodies; ++i) {
        const btRigidBody* rb = btRigidBody::upcast(bodies[i]);
        motions_.push_back(rb && solverMoves(*rb) ? freeMotion(*rb, info) : FreeMotion{});
    }
#ifndef NDEBUG
    // Bullet's own solve of the group, held to the same velocities, then undone.
    struct Before {
        btVector3 linear, angular;
        btTransform pose;
    };
    std::vector<Before> before;
    for (int i = 0; i < numBodies; ++i) {
        const btRigidBody* rb = btRigidBody::upcast(bodies[i]);
        before.push_back(rb ? Before{rb->getLinearVelocity(), rb->getAngularVelocity(), rb->getWorldTransform()} : Before{});
    }
    btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                    numConstraints, info, debugDrawer, dispatcher);
    for (int i = 0; i < numBodies; ++i) {
        btRigidBody* rb = btRigidBody::upcast(bodies[i]);
        if (!rb) continue;
        if (solverMoves(*rb)) {
            assert(sameBits(rb->getLinearVelocity(), motions_[i].linear));
            assert(sameBits(rb->getAngularVelocity(), motions_[i].angular));
        }
        rb->setLinearVelocity(before[i].linear);
        rb->setAngularVelocity(before[i].angular);
        rb->setWorldTransform(before[i].pose);
    }
#endif
    for (int i = 0; i < numBodies; ++i) {
        bodies[i]->setCompanionId(-1);
        btRigidBody* rb = btRigidBody::upcast(bodies[i]);
        if (rb && solverMoves(*rb)) moveFree(*rb, motions_[i], info);
    }
    return 0;
}

}  // namespace bv::physics
