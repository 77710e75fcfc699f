// The truck's vehicle step, placing each wheel once and working out only the wheel basis'
// column the friction reads, drives as Bullet's own vehicle over the same ground: that column
// as Bullet turns it to the float's precision, and so the drive to within a hair; its friction
// against the fixed ground bit for bit as Bullet's.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/stepped_vehicle.h"

namespace bv {
namespace {

// A world with a floor and a ramp and a tilted slab across it (so wheels meet slopes, edges and
// air), and an 8 t chassis on four wheels as the truck's, in Bullet's vehicle or ours.
struct Rig {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(200, 0.5f, 200)}, rampShape{btVector3(6, 0.5f, 10)},
        chassisShape{btVector3(1.25f, 1.5f, 4)};
    std::vector<std::unique_ptr<btRigidBody>> statics;
    std::unique_ptr<btRigidBody> chassis;
    btDefaultVehicleRaycaster raycaster{&world};
    std::unique_ptr<btRaycastVehicle> vehicle;

    explicit Rig(bool ours) {
        addStatic(floorShape, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        addStatic(rampShape, btTransform(btQuaternion(btVector3(1, 0, 0), -0.12f), btVector3(-2, 0, 25)));
        addStatic(rampShape, btTransform(btQuaternion(btVector3(0.3f, 0, 1).normalized(), 0.2f), btVector3(3, -0.2f, 45)));
        btVector3 inertia;
        chassisShape.calculateLocalInertia(8000, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(8000, nullptr, &chassisShape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion(btVector3(0, 1, 0), 0.05f), btVector3(0, 3.2f, 0));
        chassis = std::make_unique<btRigidBody>(info);
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 20;
        tuning.m_maxSuspensionTravelCm = 40;
        tuning.m_frictionSlip = 2;
        tuning.m_maxSuspensionForce = 400000;
        if (ours)
            vehicle = std::make_unique<SteppedVehicle>(tuning, chassis.get(), &raycaster);
        else
            vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        const btVector3 down(0, -1, 0), axle = btVector3(0, 0, 1).cross(btVector3(0, 1, 0));
        const btVector3 at[] = {{-1.2f, -0.6f, 2.8f}, {1.2f, -0.6f, 2.8f}, {-1.2f, -0.6f, -2.6f}, {1.2f, -0.6f, -2.6f}};
        for (int i = 0; i < 4; ++i) {
            btWheelInfo& w = vehicle->addWheel(at[i], down, axle, 0.6f, 0.55f, tuning, i < 2);
            w.m_rollInfluence = 0.1f;
        }
        world.addAction(vehicle.get());
    }
    ~Rig() {
        world.removeAction(vehicle.get());
        world.removeRigidBody(chassis.get());
        for (auto& s : statics) world.removeRigidBody(s.get());
    }
    void addStatic(btCollisionShape& shape, const btTransform& pose) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
        info.m_startWorldTransform = pose;
        world.addRigidBody(statics.emplace_back(std::make_unique<btRigidBody>(info)).get());
    }
    void step(int k) {
        const float steer = 0.35f * std::sin(0.02f * static_cast<float>(k));
        const bool braking = k % 300 > 240;
        for (int i = 0; i < 4; ++i) {
            vehicle->setSteeringValue(i < 2 ? steer : 0, i);
            vehicle->applyEngineForce(i < 2 || braking ? 0 : 16000, i);
            vehicle->setBrake(braking ? 400 : 0, i);
        }
        world.stepSimulation(1 / 60.0f, 0);
    }
};

// Bullet's own placement of a wheel: its basis' right-axis column (the wheel left as it was).
btVector3 bulletsRightAxis(btRaycastVehicle& vehicle, int wheel) {
    btWheelInfo& w = vehicle.getWheelInfo(wheel);
    const btWheelInfo before = w;
    vehicle.updateWheelTransform(wheel, false);
    const btMatrix3x3& basis = w.m_worldTransform.getBasis();
    const btVector3 column(basis[0][0], basis[1][0], basis[2][0]);
    w = before;
    return column;
}

TEST(SteppedVehicle, TurnsEachWheelsAxleAsBullet) {
    Rig ours(true);
    for (int k = 0; k < 120; ++k) ours.step(k);  // the chassis tilted on the ramp, under way
    // Steered either way and not, rolled a little and a long way (the roll only grows).
    const float steerings[] = {0, 0.35f, -0.5f, 1e-4f};
    const float rolls[] = {0, 0.7f, -2.5f, 1234.5f};
    for (float steering : steerings) {
        for (float roll : rolls) {
            for (int i = 0; i < 4; ++i) {
                btWheelInfo& w = ours.vehicle->getWheelInfo(i);
                w.m_steering = steering;
                w.m_rotation = roll;
            }
            std::vector<btVector3> expected;
            for (int i = 0; i < 4; ++i) expected.push_back(bulletsRightAxis(*ours.vehicle, i));
            ours.vehicle->updateVehicle(1 / 60.0f);
            for (int i = 0; i < 4; ++i) {
                const btMatrix3x3& basis = ours.vehicle->getWheelInfo(i).m_worldTransform.getBasis();
                const btVector3 got(basis[0][0], basis[1][0], basis[2][0]);
                EXPECT_LT((got - expected[i]).length(), 1e-6f)
                    << "wheel " << i << " steering " << steering << " roll " << roll;
            }
        }
    }
}

// The friction of ours against Bullet's own from the same state, at every step of a drive that
// throttles, coasts, brakes, steers and lands: the chassis' velocities and each wheel's skid.
TEST(SteppedVehicle, FrictionAsBulletsBitForBit) {
    Rig ours(true);
    for (int k = 0; k < 600; ++k) {
        ours.step(k);
        btRigidBody& chassis = *ours.chassis;
        const btVector3 linear = chassis.getLinearVelocity(), angular = chassis.getAngularVelocity();
        for (int coast = 0; coast < 2; ++coast) {
            if (coast)
                for (int i = 0; i < 4; ++i) ours.vehicle->applyEngineForce(0, i);
            ours.vehicle->btRaycastVehicle::updateFriction(1 / 60.0f);
            const btVector3 bulletsLinear = chassis.getLinearVelocity(), bulletsAngular = chassis.getAngularVelocity();
            std::vector<float> bulletsSkid;
            for (int i = 0; i < 4; ++i) bulletsSkid.push_back(ours.vehicle->getWheelInfo(i).m_skidInfo);
            chassis.setLinearVelocity(linear);
            chassis.setAngularVelocity(angular);
            ours.vehicle->updateFriction(1 / 60.0f);
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(bulletsLinear[c], chassis.getLinearVelocity()[c]) << "step " << k << " coast " << coast;
                ASSERT_EQ(bulletsAngular[c], chassis.getAngularVelocity()[c]) << "step " << k << " coast " << coast;
            }
            for (int i = 0; i < 4; ++i) ASSERT_EQ(bulletsSkid[i], ours.vehicle->getWheelInfo(i).m_skidInfo) << "step " << k;
            chassis.setLinearVelocity(linear);
            chassis.setAngularVelocity(angular);
        }
    }
}

TEST(SteppedVehicle, DrivesAsBulletsVehicle) {
    Rig bullets(false), ours(true);
    int inContact = 0, inAir = 0;
    for (int k = 0; k < 900; ++k) {
        bullets.step(k);
        ours.step(k);
        // The axle's last bits part the two, and the drop's bounces, the ramp and the slab's
        // edge make more of that as they go: the chassis stays within a centimetre of Bullet's
        // for the first seconds, and within a stride at the end.
        const btVector3 off = bullets.chassis->getWorldTransform().getOrigin() - ours.chassis->getWorldTransform().getOrigin();
        if (k < 250) {
            ASSERT_LT(off.length(), 0.01f) << "step " << k;
        }
        for (int i = 0; i < 4; ++i) (ours.vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? inContact : inAir)++;
    }
    EXPECT_LT((bullets.chassis->getWorldTransform().getOrigin() - ours.chassis->getWorldTransform().getOrigin()).length(), 1.5f);
    // The drop at the start and the slab's edge leave wheels in the air; most steps touch ground.
    EXPECT_GT(inAir, 4);
    EXPECT_GT(inContact, 3000);
    // It went somewhere, over the ramp and the slab.
    EXPECT_GT(ours.chassis->getWorldTransform().getOrigin().z(), 50);
}

}  // namespace
}  // namespace bv
