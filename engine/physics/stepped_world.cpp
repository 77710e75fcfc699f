#include "engine/physics/stepped_world.h"

#include "engine/physics/bounds_update.h"

namespace bv::physics {

void SteppedWorld::updateAabbs() {
    // btCollisionWorld::updateAabbs, each update made through updateBounds.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (m_forceUpdateAllAabbs || o->isActive()) updateBounds(*this, *o);
    }
}

void SteppedWorld::createPredictiveContacts(btScalar timeStep) {
    // Bullet's pass works out every awake body's next pose to compare its motion with the
    // body's threshold for continuous collision; with no threshold (0, which none of the game's
    // bodies changes) it only drops that pose. Bodies with one go through Bullet's own pass, in
    // the same order.
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        if (body->getCcdSquareMotionThreshold() != 0) createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
    }
}

void SteppedWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    // The solver adds each body's gyroscopic impulse, worked out from its spin; a body that does
    // not spin (a traffic car, its turns set by its driver) gets an impulse of zero from a
    // rotation, an inertia solve and two more, so its term is left off for this solve. The spin
    // is read where the solver reads it: the step's damping before this only scales it.
    unspun_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if ((body->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) && body->getAngularVelocity().isZero()) {
            body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            unspun_.push_back(body);
        }
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    for (int i = 0; i < unspun_.size(); ++i)
        unspun_[i]->setFlags(unspun_[i]->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}

}  // namespace bv::physics
