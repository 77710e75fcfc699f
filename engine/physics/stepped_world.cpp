#include "engine/physics/stepped_world.h"

#include "engine/physics/bounds_update.h"
#include "engine/physics/same_bits.h"
#include "engine/physics/stepped_solver.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <cassert>

namespace bv::physics {

void SteppedWorld::updateAabbs() {
    // btCollisionWorld::updateAabbs, each update made through updateBounds.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (m_forceUpdateAllAabbs || o->isActive()) updateBounds(*this, *o);
    }
}

void SteppedWorld::predictUnconstraintMotion(btScalar timeStep) {
    // btDiscreteDynamicsWorld::predictUnconstraintMotion, body by body in its order.
    predictions_.resize(m_nonStaticRigidBodies.size());
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        Prediction& p = predictions_[i];
        p.body = nullptr;
        if (body->isStaticOrKinematicObject()) continue;
        damp(*body, timeStep, p);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        p.body = body;
        p.from = body->getWorldTransform();
        p.to = body->getInterpolationWorldTransform();
        p.linear = body->getLinearVelocity();
        p.angular = body->getAngularVelocity();
        p.timeStep = timeStep;
    }
}

void SteppedWorld::damp(btRigidBody& body, btScalar timeStep, Prediction& p) {
    // The velocities scaled by one factor each, as applyDamping scales them for a body built
    // without Bullet's additional damping, as every body here is (the debug check below would
    // find one that is not).
    const btScalar linear = body.getLinearDamping(), angular = body.getAngularDamping();
    if (!sameBits(p.linearDamping, linear) || !sameBits(p.angularDamping, angular) || !sameBits(p.dampedStep, timeStep)) {
        p.linearDamping = linear;
        p.angularDamping = angular;
        p.dampedStep = timeStep;
        p.linearFactor = btPow(btScalar(1) - linear, timeStep);
        p.angularFactor = btPow(btScalar(1) - angular, timeStep);
    }
#ifndef NDEBUG
    const btVector3 linearBefore = body.getLinearVelocity(), angularBefore = body.getAngularVelocity();
    body.applyDamping(timeStep);
    const btVector3 linearBullets = body.getLinearVelocity(), angularBullets = body.getAngularVelocity();
    body.setLinearVelocity(linearBefore);
    body.setAngularVelocity(angularBefore);
#endif
    body.setLinearVelocity(body.getLinearVelocity() * p.linearFactor);
    body.setAngularVelocity(body.getAngularVelocity() * p.angularFactor);
    assert(sameBits(linearBullets, body.getLinearVelocity()));
    assert(sameBits(angularBullets, body.getAngularVelocity()));
}

void SteppedWorld::integrateTransforms(btScalar timeStep) {
    // btDiscreteDynamicsWorld::integrateTransforms: each body's integration is its prediction
    // again from what the solve left (a pure function of the body's pose, velocities and the
    // step), so a body the solve left untouched (a car on its way, touching nothing) takes the
    // pose already predicted. Bodies with continuous collision, and the restitution pass
    // Bullet's own integration adds when asked, go through Bullet's.
    if (m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const Prediction* p = i < predictions_.size() ? &predictions_[i] : nullptr;
        if (body->isActive() && !body->isStaticOrKinematicObject() && body->getCcdSquareMotionThreshold() == 0 &&
            p && p->body == body && p->timeStep == timeStep && sameBits(p->linear, body->getLinearVelocity()) &&
            sameBits(p->angular, body->getAngularVelocity()) && sameBits(p->from, body->getWorldTransform())) {
            body->setHitFraction(1.f);
            body->proceedToTransform(p->to);
            continue;
        }
        integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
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

bool SteppedWorld::nothingToSolve() const {
    // No joint, no manifold point anywhere, no kinematic body in a manifold (the solver would
    // give it a solver body of its own) and no body whose simulation is off (it may sit in an
    // island that is awake).
    if (m_constraints.size() != 0) return false;
    const btDispatcher& dispatcher = *getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = const_cast<btDispatcher&>(dispatcher).getManifoldByIndexInternal(i);
        if (m->getNumContacts() != 0) return false;
        for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
            if (o->isKinematicObject() && btRigidBody::upcast(o)) return false;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getActivationState() == DISABLE_SIMULATION) return false;
    return true;
}

void SteppedWorld::solveFree(btContactSolverInfo& solverInfo) {
    // btDiscreteDynamicsWorld::solveConstraints when it has nothing to solve: the islands built
    // (which puts islands to sleep and wakes them), then each rigid body of an awake island given
    // what the solve would give it. After the build an island is awake just when its bodies
    // are, and a body's motion takes nothing from the others, so the islands need no walk.
#ifndef NDEBUG
    // Bullet's own solve from the same start, to hold the short way to below; then undone (the
    // build again after it changes nothing more).
    btAlignedObjectArray<btVector3> before, bullets;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        before.push_back(m_nonStaticRigidBodies[i]->getLinearVelocity());
        before.push_back(m_nonStaticRigidBodies[i]->getAngularVelocity());
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        bullets.push_back(body.getLinearVelocity());
        bullets.push_back(body.getAngularVelocity());
        body.setLinearVelocity(before[2 * i]);
        body.setAngularVelocity(before[2 * i + 1]);
    }
#endif
    m_islandManager->buildIslands(getDispatcher(), this);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isStaticOrKinematicObject() || !body.isActive()) continue;
        SteppedSolver::moveFree(body, SteppedSolver::freeMotion(body, solverInfo), solverInfo);
    }
    assert(([&] {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (!sameBits(bullets[2 * i], m_nonStaticRigidBodies[i]->getLinearVelocity()) ||
                !sameBits(bullets[2 * i + 1], m_nonStaticRigidBodies[i]->getAngularVelocity()))
                return false;
        return true;
    }()));
    ++freeSteps_;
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
    if (nothingToSolve())
        solveFree(solverInfo);
    else
        btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    for (int i = 0; i < unspun_.size(); ++i)
        unspun_[i]->setFlags(unspun_[i]->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}

}  // namespace bv::physics
