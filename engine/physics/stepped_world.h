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
    // Steps that went the short way (for tests).
    long long freeSteps() const { return freeSteps_; }

protected:
    // Bullet's prediction of each body's motion, the pose it reached and what it came from kept.
    // The damping's factors are worked out once for a body's dampings and step, not twice a
    // step.
    void predictUnconstraintMotion(btScalar timeStep) override;
    // Bullet's integration, a body the solve left as the prediction found it (its pose and its
    // velocities the same, bit for bit) taking the pose the prediction reached.
    void integrateTransforms(btScalar timeStep) override;
    // Continuous collision's contacts made only for bodies with a motion threshold.
    void createPredictiveContacts(btScalar timeStep) override;
    // The spin's gyroscopic term worked out only for bodies that spin; a step with nothing to
    // solve (nothing touches, no joint) gives each awake body what the solver would without
    // walking its islands or calling it. The solver must be a SteppedSolver or do as Bullet's.
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    // A body's prediction in this step: from its pose and velocities, over the step, to a pose.
    struct Prediction {
        const btRigidBody* body = nullptr;
        btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
        btVector3 linear{0, 0, 0}, angular{0, 0, 0};
        btScalar timeStep = 0;
        // The last damping factors at its place and the dampings and step they are for (the
        // first ones those of no damping over no time).
        btScalar linearDamping = 0, angularDamping = 0, dampedStep = 0, linearFactor = 1, angularFactor = 1;
    };
    // btRigidBody::applyDamping, with the factors `p` keeps.
    static void damp(btRigidBody& body, btScalar timeStep, Prediction& p);
    btAlignedObjectArray<Prediction> predictions_;  // by place in m_nonStaticRigidBodies
    btAlignedObjectArray<btRigidBody*> unspun_;  // bodies whose term is off for this solve
    bool nothingToSolve() const;
    void solveFree(btContactSolverInfo& solverInfo);
    long long freeSteps_ = 0;
};

}  // namespace bv::physics
