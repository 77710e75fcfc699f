// The physics world's Bullet world steps bodies bit for bit as Bullet's own does, with the work
// it leaves out: a body that does not spin, one that spins, one with a threshold for continuous
// collision, crossing a trigger and landing on a box; a damped car that turns as it goes and one
// that runs into a block (integrated from the prediction while nothing touches them, again once
// the solve changes them); the short way for the steps before anything touches.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/stepped_solver.h"
#include "engine/physics/stepped_world.h"

namespace bv::physics {
namespace {

template <class World, class Solver>
struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    Solver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape ground{btVector3(20, 0.05f, 20)}, box{btVector3(0.5f, 0.5f, 1)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    Scene() {
        add(ground, 0, btVector3(0, -0.05f, 0));
        // Driven along without spin, gravity off, as traffic is.
        btRigidBody& car = add(box, 1000, btVector3(-5, 1, 6));
        car.setFlags(car.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        car.setGravity(btVector3(0, 0, 0));
        car.setLinearVelocity(btVector3(4, 0, 0));
        // Tumbling onto the ground, one of them with continuous collision.
        add(box, 50, btVector3(0, 3, 0)).setAngularVelocity(btVector3(1, 5, 2));
        btRigidBody& fast = add(box, 50, btVector3(3, 6, 1));
        fast.setAngularVelocity(btVector3(-3, 0.5f, 4));
        fast.setLinearVelocity(btVector3(0, -80, 0));  // through the thin ground without it
        fast.setCcdMotionThreshold(0.1f);
        fast.setCcdSweptSphereRadius(0.2f);
        // Damped and turning, gravity off; and one driven into a block that does not move.
        btRigidBody& turning = add(box, 800, btVector3(-5, 1, -6));
        turning.setFlags(turning.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        turning.setGravity(btVector3(0, 0, 0));
        turning.setDamping(0.3f, 0.2f);
        turning.setLinearVelocity(btVector3(5, 0, 0.5f));
        turning.setAngularVelocity(btVector3(0, 0.7f, 0));
        add(box, 0, btVector3(2, 1, 10));
        btRigidBody& bumper = add(box, 1000, btVector3(-4, 1, 10));
        bumper.setFlags(bumper.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        bumper.setGravity(btVector3(0, 0, 0));
        bumper.setLinearVelocity(btVector3(3, 0, 0));
    }
    btRigidBody& add(btBoxShape& shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        auto& b = bodies.emplace_back(std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia));
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        b->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(b.get());
        return *b;
    }
    ~Scene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

bool sameBits(const btTransform& a, const btTransform& b) {
    btTransformFloatData x, y;
    a.serializeFloat(x);
    b.serializeFloat(y);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

TEST(SteppedWorld, StepsBodiesBitForBitAsBulletsWorld) {
    Scene<btDiscreteDynamicsWorld, btSequentialImpulseConstraintSolver> bullet;
    Scene<SteppedWorld, SteppedSolver> ours;
    for (int step = 0; step < 150; ++step) {
        bullet.world.stepSimulation(0.02f, 0);
        ours.world.stepSimulation(0.02f, 0);
        for (std::size_t i = 0; i < bullet.bodies.size(); ++i) {
            const btRigidBody& b = *bullet.bodies[i];
            const btRigidBody& o = *ours.bodies[i];
            ASSERT_TRUE(sameBits(b.getWorldTransform(), o.getWorldTransform())) << "body " << i << " step " << step;
            ASSERT_TRUE(sameBits(b.getInterpolationWorldTransform(), o.getInterpolationWorldTransform()))
                << "body " << i << " step " << step;
            ASSERT_EQ(b.getLinearVelocity(), o.getLinearVelocity()) << "body " << i << " step " << step;
            ASSERT_EQ(b.getAngularVelocity(), o.getAngularVelocity()) << "body " << i << " step " << step;
            ASSERT_EQ(o.getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY, BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        }
    }
    // The steps in the air went the short way, those on the ground through Bullet's solver.
    EXPECT_GT(ours.world.freeSteps() + ours.solver.freeSolves(), 0);
    EXPECT_LT(ours.world.freeSteps() + ours.solver.freeSolves(), 150);
    // The tumbling boxes came to the ground and the car kept its line: the case was not empty.
    EXPECT_LT(ours.bodies[2]->getWorldTransform().getOrigin().y(), 1.2f);
    EXPECT_LT(ours.bodies[3]->getWorldTransform().getOrigin().y(), 1.2f);
    EXPECT_GT(ours.bodies[1]->getWorldTransform().getOrigin().x(), 5);
    EXPECT_TRUE(ours.bodies[1]->getAngularVelocity().isZero());
    EXPECT_GT(ours.bodies[4]->getWorldTransform().getOrigin().x(), 0);
    EXPECT_LT(ours.bodies[6]->getWorldTransform().getOrigin().x(), 0.9f);  // stopped at the block
}

}  // namespace
}  // namespace bv::physics
