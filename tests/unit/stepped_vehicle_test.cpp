// The truck's vehicle step, placing each wheel once and working out only the wheel basis'
// column the friction reads, drives bit for bit as Bullet's own vehicle over the same ground.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cmath>
#include <cstdint>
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
    // What the step leaves: the chassis' pose and velocities, and each wheel's state, as bits.
    std::vector<std::uint32_t> state() const {
        std::vector<std::uint32_t> out;
        auto put = [&out](const btVector3& v) {
            for (int i = 0; i < 3; ++i) out.push_back(std::bit_cast<std::uint32_t>(v[i]));
        };
        auto one = [&out](btScalar f) { out.push_back(std::bit_cast<std::uint32_t>(f)); };
        const btTransform& t = chassis->getWorldTransform();
        put(t.getOrigin());
        for (int r = 0; r < 3; ++r) put(t.getBasis()[r]);
        put(chassis->getLinearVelocity());
        put(chassis->getAngularVelocity());
        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            const btWheelInfo& w = vehicle->getWheelInfo(i);
            const btWheelInfo::RaycastInfo& r = w.m_raycastInfo;
            put(r.m_contactNormalWS);
            put(r.m_contactPointWS);
            put(r.m_hardPointWS);
            put(r.m_wheelDirectionWS);
            put(r.m_wheelAxleWS);
            one(r.m_suspensionLength);
            out.push_back(r.m_isInContact ? 1 : 0);
            out.push_back(r.m_groundObject ? 1 : 0);
            const btMatrix3x3& basis = w.m_worldTransform.getBasis();
            put(btVector3(basis[0][0], basis[1][0], basis[2][0]));
            for (btScalar f : {w.m_rotation, w.m_deltaRotation, w.m_wheelsSuspensionForce, w.m_skidInfo,
                               w.m_suspensionRelativeVelocity, w.m_clippedInvContactDotSuspension})
                one(f);
        }
        return out;
    }
};

TEST(SteppedVehicle, DrivesBitForBitAsBulletsVehicle) {
    Rig bullets(false), ours(true);
    int inContact = 0, inAir = 0;
    for (int k = 0; k < 900; ++k) {
        bullets.step(k);
        ours.step(k);
        ASSERT_EQ(bullets.state(), ours.state()) << "step " << k;
        for (int i = 0; i < 4; ++i) (ours.vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? inContact : inAir)++;
    }
    // The drop at the start and the slab's edge leave wheels in the air; most steps touch ground.
    EXPECT_GT(inAir, 4);
    EXPECT_GT(inContact, 3000);
    // It went somewhere, over the ramp and the slab.
    EXPECT_GT(ours.chassis->getWorldTransform().getOrigin().z(), 50);
}

}  // namespace
}  // namespace bv
