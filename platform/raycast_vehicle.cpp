/*
 * Runs the truck's wheels as a Bullet action and ties them to the game's controller and rigidbody.
 * The constructor copies the controller's tuning and wheel positions; setControls() leaves
 * steering, drive and brake on the wheels, and updateAction() spends them in the physics step,
 * between two checks by the controller. Methods that change the chassis or read its velocity ask
 * valid() first, because chassis_ is a plain pointer that can outlast its body.
 */
#include "platform/raycast_vehicle.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/body_reset.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle_controller.h"

namespace bv {
using physics::toBt;
using physics::toQuat;
using physics::toVec3;

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    const Vec3 a = toVec3(from), b = toVec3(to);
    if (!nearby_.holds(a, b)) {
        // The vehicle places every wheel before the first ray: the box round all their rays.
        Vec3 lo = glm::min(a, b), hi = glm::max(a, b);
        // Every wheel's full ray, rest length plus radius, widens the box, so the other wheels'
        // rays find their colliders already gathered. With no vehicle set, the box holds this ray
        // alone.
        for (int i = 0; vehicle_ && i < vehicle_->getNumWheels(); ++i) {
            const btWheelInfo& w = vehicle_->getWheelInfo(i);
            const Vec3 source = toVec3(w.m_raycastInfo.m_hardPointWS);
            const Vec3 target = toVec3(w.m_raycastInfo.m_hardPointWS + w.m_raycastInfo.m_wheelDirectionWS *
                                                                          (w.getSuspensionRestLength() + w.m_wheelsRadius));
            lo = glm::min(lo, glm::min(source, target));
            hi = glm::max(hi, glm::max(source, target));
        }
        // A margin on each side, so a ray on the box's edge lies well inside it: heights 0.4 to
        // 1.1 become 0.3 to 1.2.
        const Vec3 slack{0.1f, 0.1f, 0.1f};
        world_.gatherNearby(lo - slack, hi + slack, nearby_);
    }
    auto hit = world_.raycastNearby(nearby_, a, b, truck_);
    if (!hit) return nullptr;
    result.m_hitPointInWorld = toBt(hit->point);
    result.m_hitNormalInWorld = toBt(hit->normal);
    result.m_distFraction = hit->fraction;
    // Any non-null answer: the vehicle takes the ground as fixed.
    return this;
}

namespace {
btRaycastVehicle::btVehicleTuning tuningOf(const VehicleController& c) {
    btRaycastVehicle::btVehicleTuning t;
    t.m_suspensionStiffness = c.suspensionStiffness;
    t.m_suspensionCompression = c.dampingCompression;
    t.m_suspensionDamping = c.dampingRelaxation;
    // Bullet keeps the travel in centimetres: 0.3 m becomes 30, which castWheel() multiplies by
    // 0.01 again.
    t.m_maxSuspensionTravelCm = c.suspensionTravel * 100;
    t.m_frictionSlip = c.frictionSlip;
    t.m_maxSuspensionForce = c.maxSuspensionForce;
    return t;
}
}  // namespace

// Members are initialised in the order the class declares them. vehicle_ takes the address of
// raycaster_ and the value of chassis_, so both must stay declared before it.
RaycastVehicle::RaycastVehicle(PhysicsWorld& world, VehicleController& owner, Rigidbody& chassis)
    : world_(world),
      raycaster_(world, chassis.gameObject()),
      chassis_(chassis.body()),
      vehicle_(tuningOf(owner), chassis_, &raycaster_),
      owner_(&owner),
      rigidbody_(&chassis) {
    // Y up, Z forward (Bullet's default is Z up). The axle must be forward × up, or a positive
    // engine force drives backwards.
    vehicle_.setCoordinateSystem(0, 1, 2);
    raycaster_.castFor(&vehicle_);
    // The cross product gives (-1, 0, 0). On flat ground updateFriction() crosses the normal (0,
    // 1, 0) with it and gets (0, 0, 1), forward.
    const btVector3 down(0, -1, 0), axle = btVector3(0, 0, 1).cross(btVector3(0, 1, 0));
    const btRaycastVehicle::btVehicleTuning tuning = tuningOf(owner);
    // The order of wheelPositions matters: entries 0 and 1 become the front wheels, the same test
    // by which setControls() chooses between steering and drive.
    for (size_t i = 0; i < owner.wheelPositions.size(); ++i) {
        btWheelInfo& w = vehicle_.addWheel(toBt(owner.wheelPositions[i]), down, axle,
                                           owner.suspensionRestLength, owner.wheelRadius, tuning, i < 2);
        w.m_rollInfluence = owner.rollInfluence;
    }
}

// Compares pointers without touching the body, so it can be asked after the body is gone. A
// rigidbody that now holds another body fails too.
bool RaycastVehicle::valid() const {
    const Rigidbody* rb = rigidbody_.get();
    return owner_ && rb && rb->body() == chassis_;
}

void RaycastVehicle::setControls(float drivePerWheel, float brakePerWheel, float steerRadians, float dt) {
    if (!valid()) return;
    // The drive stays a force, which updateFriction() multiplies by the step, while the brake
    // becomes an impulse here: 3000 N over 0.02 s is 60 N·s. So `dt` must be the length of the
    // coming physics step.
    for (int i = 0; i < vehicle_.getNumWheels(); ++i) {
        const bool front = i < 2;
        vehicle_.setSteeringValue(front ? steerRadians : 0, i);
        vehicle_.applyEngineForce(front ? 0 : drivePerWheel, i);
        // Bullet's brake is the largest rolling-friction impulse of one step.
        vehicle_.setBrake(brakePerWheel * dt, i);
    }
}

float RaycastVehicle::forwardSpeedKmh() const {
    if (!valid()) return 0;
    const btMatrix3x3& basis = chassis_->getWorldTransform().getBasis();
    // The basis' third column is the chassis' own Z axis in world space. Sideways motion adds
    // nothing to the speed, and reversing makes it negative; 10 m/s reads as 36.
    const btVector3 forward(basis[0][2], basis[1][2], basis[2][2]);
    return 3.6f * forward.dot(chassis_->getLinearVelocity());
}

Quat RaycastVehicle::chassisRotation() const { return toQuat(chassis_->getWorldTransform().getRotation()); }

Pose RaycastVehicle::wheelPose(int i, const Quat& body) const {
    const btWheelInfo& w = vehicle_.getWheelInfo(i);
    const btVector3 at = w.m_raycastInfo.m_hardPointWS +
                         w.m_raycastInfo.m_wheelDirectionWS * w.m_raycastInfo.m_suspensionLength;
    // Steered about the truck's up axis, rolled about the axle (+X).
    const Quat turn = glm::angleAxis(w.m_steering, Vec3{0, 1, 0}) * glm::angleAxis(w.m_rotation, Vec3{1, 0, 0});
    // Applied from right to left: roll, steering, then the chassis' rotation. In another order a
    // steered wheel would roll about an axle that no longer matches it.
    return Pose{toVec3(at), body * turn};
}

bool RaycastVehicle::onGround() const {
    for (int i = 0; i < vehicle_.getNumWheels(); ++i)
        if (vehicle_.getWheelInfo(i).m_raycastInfo.m_isInContact) return true;
    return false;
}

std::string RaycastVehicle::lostReason(const Pose& start) const {
    if (!valid()) return {};
    // Tested before the bounds, which mean nothing for a position that is not a number.
    if (const char* part = physics::nonFinitePart(*chassis_)) return fmt::format("its {} turned non-finite", part);
    const Vec3 at = toVec3(chassis_->getWorldTransform().getOrigin());
    if (world_.outsideWorld(at) && !world_.outsideWorld(start.position)) return fmt::format("left the world at ({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z);
    return {};
}

void RaycastVehicle::resetTo(const Pose& pose) {
    if (!valid()) return;
    // The chassis moves first and the wheel transforms come last, because updateWheelTransform()
    // works from the chassis' transform and the wheel's steering, rotation and suspension length.
    // Its `false` takes the body's own transform, not the motion state's interpolated one.
    physics::putAtRest(world_.bullet(), *chassis_, toBt(pose.position, pose.rotation));
    for (int i = 0; i < vehicle_.getNumWheels(); ++i) {
        btWheelInfo& w = vehicle_.getWheelInfo(i);
        w.m_steering = w.m_rotation = w.m_deltaRotation = 0;
        w.m_engineForce = w.m_brake = 0;
        w.m_wheelsSuspensionForce = 0;
        w.m_skidInfo = 1;
        w.m_raycastInfo.m_isInContact = false;
        w.m_raycastInfo.m_groundObject = nullptr;
    }
    vehicle_.resetSuspension();
    for (int i = 0; i < vehicle_.getNumWheels(); ++i) vehicle_.updateWheelTransform(i, false);
}

void RaycastVehicle::updateAction(btCollisionWorld*, btScalar dt) {
    if (!valid()) return;
    // Before the wheels cast their rays from the chassis, and again after their impulses, so
    // that Bullet's next step never meets a NaN or a truck falling for ever.
    owner_->keepInWorld(*this);
    // Placed after the first check, so that this step's first ray gathers round wherever the
    // chassis stands by then.
    raycaster_.forget();
    vehicle_.updateVehicle(dt);
    owner_->keepInWorld(*this);
    owner_->afterStep(*this);
}

}  // namespace bv
