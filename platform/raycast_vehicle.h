#pragma once
// The truck's Bullet raycast vehicle, as an action the physics world steps after integration.
// Its wheel rays skip the truck's own colliders and every trigger. Built from a
// VehicleController's fields on that controller's Rigidbody; it does nothing once the body is
// gone or remade (the controller then builds a new one).
#include <btBulletDynamicsCommon.h>

#include <string>

#include "engine/core/ref.h"
#include "engine/math/maths.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_collider.h"
#include "platform/stepped_vehicle.h"

namespace bv {

class Rigidbody;
class VehicleController;

// The wheels' rays of one step all lie under the truck: the first gathers what the broadphase
// holds round all of them, and all four test only that, with the answers of a plain raycast.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(PhysicsWorld& world, const GameObject* truck) : world_(world), truck_(truck) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
    // The vehicle whose wheels cast; before each step's rays, forget what was gathered for the
    // last (the world may have changed since).
    void castFor(const btRaycastVehicle* vehicle) { vehicle_ = vehicle; }
    void forget() { nearby_.forget(); }

private:
    PhysicsWorld& world_;
    const GameObject* truck_;
    const btRaycastVehicle* vehicle_ = nullptr;
    PhysicsWorld::Nearby nearby_;
};

class RaycastVehicle : public btActionInterface {
public:
    RaycastVehicle(PhysicsWorld& world, VehicleController& owner, Rigidbody& chassis);

    btRigidBody* chassis() const { return chassis_; }
    // Engine force per driven wheel (N, negative backwards), brake per wheel (N) and the front
    // wheels' steering angle (radians, positive right) for the coming step.
    void setControls(float drivePerWheel, float brakePerWheel, float steerRadians, float dt);
    // Velocity along the chassis' forward axis, km/h.
    float forwardSpeedKmh() const;
    int wheelCount() const { return vehicle_.getNumWheels(); }
    Pose wheelPose(int i) const { return wheelPose(i, chassisRotation()); }
    // The same, for a chassis turned by `chassis` (chassisRotation(), read once for all wheels).
    Pose wheelPose(int i, const Quat& chassis) const;
    Quat chassisRotation() const;
    bool onGround() const;
    // Why the chassis cannot go on: "its velocity turned non-finite" (position, rotation, spin)
    // or "left the world at (x, y, z)"; empty while it can. A truck whose start lies outside the
    // world itself (a test scene's small ground) never counts as having left it.
    std::string lostReason(const Pose& start) const;
    // Puts the chassis at `pose` at rest, its wheels at their rest length, unturned and out of
    // contact, as if the truck had just been built there.
    void resetTo(const Pose& pose);

    void updateAction(btCollisionWorld* world, btScalar dt) override;
    void debugDraw(btIDebugDraw*) override {}

private:
    bool valid() const;

    PhysicsWorld& world_;
    WheelRaycaster raycaster_;
    btRigidBody* chassis_;
    SteppedVehicle vehicle_;
    Ref<VehicleController> owner_;
    Ref<Rigidbody> rigidbody_;
};

}  // namespace bv
