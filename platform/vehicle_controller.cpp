/*
 * Drives a four-wheeled truck through a RaycastVehicle that is registered with the physics world
 * as an action. Each fixed update turns the inputs into a steering angle, a gear and either an
 * engine or a brake force, and hands them to the vehicle. afterStep reads the resulting speed back
 * and poses the wheel objects; that speed then decides the next update's gear, steering lock,
 * force taper and whether a pedal drives or brakes. The vehicle is made on demand and made again
 * when its world or chassis body has changed.
 */
#include "platform/vehicle_controller.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/rigidbody.h"
#include "platform/raycast_vehicle.h"

namespace bv {

Ref<VehicleController> VehicleController::current_;

// The truck's set-up takes only values a truck can have: an absurd one (a wheel 1e30 m long, a
// gear ratio of 3e38) makes the physics step run for ever or the truck's state NaN.
void VehicleController::bind(Binding<VehicleController>& b) {
    using V = VehicleController;
    // A range applies to the field named just before it.
    b.field("steeringWheelControl", &V::steeringWheelControl)
        .field("useAccelerometerForSteer", &V::useAccelerometerForSteer)
        .field("speed", &V::speed)
        .field("throttle", &V::throttle)
        .field("brake", &V::brake)
        .field("reverse", &V::reverse)
        .field("leftArrow", &V::leftArrow)
        .field("rightArrow", &V::rightArrow)
        .field("wheelAngle", &V::wheelAngle)
        .field("tilt", &V::tilt)
        .field("wheelPositions", &V::wheelPositions)
        .range(-20, 20)
        .field("wheelRadius", &V::wheelRadius)
        .range(0.05, 5)
        .field("suspensionRestLength", &V::suspensionRestLength)
        .range(0, 5)
        .field("suspensionStiffness", &V::suspensionStiffness)
        .range(0, 1000)
        .field("dampingCompression", &V::dampingCompression)
        .range(0, 100)
        .field("dampingRelaxation", &V::dampingRelaxation)
        .range(0, 100)
        .field("suspensionTravel", &V::suspensionTravel)
        .range(0, 5)
        .field("frictionSlip", &V::frictionSlip)
        .range(0, 100)
        .field("rollInfluence", &V::rollInfluence)
        .range(0, 10)
        .field("maxSuspensionForce", &V::maxSuspensionForce)
        .range(0, 1e7)
        .field("engineForce", &V::engineForce)
        .range(0, 1e6)
        .field("gearRatios", &V::gearRatios)
        .range(0.01, 10)
        .field("shiftSpeeds", &V::shiftSpeeds)
        .range(0, 500)
        .field("reverseRatio", &V::reverseRatio)
        .range(0, 10)
        .field("topSpeed", &V::topSpeed)
        .range(0, 500)
        .field("reverseTopSpeed", &V::reverseTopSpeed)
        .range(0, 500)
        .field("brakeForce", &V::brakeForce)
        .range(0, 1e6)
        .field("engineBraking", &V::engineBraking)
        .range(0, 1e6)
        .field("maxSteerAngle", &V::maxSteerAngle)
        .range(0, 90)
        .field("steerAngleAtTopSpeed", &V::steerAngleAtTopSpeed)
        .range(0, 90)
        .field("steerRate", &V::steerRate)
        .range(0, 100)
        .field("rollingResistance", &V::rollingResistance)
        .range(0, 10)
        .field("airDrag", &V::airDrag)
        .range(0, 1000)
        .field("wheels", &V::wheels)
        .field("gear", &V::gear, Access::Private)
        .field("steer", &V::steer, Access::Private);
}

VehicleController* VehicleController::current() { return current_.get(); }

// The world drops the vehicle on its own once this controller has stopped running.
VehicleController::~VehicleController() = default;

void VehicleController::onEnable() {
    current_ = this;
    // Taken on the first enable only, so disabling and enabling the truck elsewhere doesn't move
    // the pose it is put back to.
    if (!startKnown_) {
        start_ = Pose{gameObject()->position(), gameObject()->rotation()};
        startKnown_ = true;
    }
}

void VehicleController::onDisable() {
    // Another controller may have been enabled since and become the current one; it must keep its
    // place.
    if (current_.get() == this) current_ = nullptr;
    dropVehicle();
}

void VehicleController::dropVehicle() {
    // world_ is only compared until it proves to be the object's present world, so a pointer left
    // from an earlier world is never followed.
    if (world_ && world_ == PhysicsWorld::of(*this)) world_->removeAction(action_);
    world_ = nullptr;
    vehicle_ = nullptr;
    action_ = 0;
}

RaycastVehicle* VehicleController::vehicle() {
    PhysicsWorld* world = PhysicsWorld::of(*this);
    if (!world) return nullptr;
    world->sync();
    Rigidbody* rb = rigidbody_.on(*gameObject());
    btRigidBody* body = rb && rb->running() ? rb->body() : nullptr;
    if (!body) {
        setupFault("Rigidbody", "the truck needs a running Rigidbody and a collider on its object");
        dropVehicle();
        return nullptr;
    }
    // The world owns the vehicle and may have dropped it, so hasAction has to pass before vehicle_
    // is followed to its chassis.
    if (vehicle_ && world_ == world && world->hasAction(action_) && vehicle_->chassis() == body)
        return vehicle_;
    dropVehicle();
    if (wheelPositions.size() != 4) {
        setupFault("wheelPositions", "expected 4 wheel positions: front left, front right, rear left, rear right");
        return nullptr;
    }
    // The plain pointer is taken before ownership moves to the world; from then on vehicle_ is
    // valid only as long as the action is.
    auto made = std::make_unique<RaycastVehicle>(*world, *this, *rb);
    vehicle_ = made.get();
    world_ = world;
    action_ = world->addAction(*this, std::move(made));
    return vehicle_;
}

VehicleController::Drive VehicleController::readInputs() const {
    // Inputs come from widgets and scripts: anything that is not a number counts as released.
    auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    auto signedUnit = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
    // The keyboard and a gamepad come in as the engine's input actions.
    const Input& in = engine().input();
    const float up = in.axis(Action::Throttle);
    const float down = in.axis(Action::Brake);
    const float actionSteer = in.axis(Action::Steer);

    // The order is throttle, brake, reverse, steer. These field values hold only while neither
    // pedal action is pressed; a pressed one replaces all of the first three, except that both
    // together give a full brake and keep the reverse flag.
    Drive d{unit(throttle), unit(brake), reverse, 0};
    if (up > 0 && down > 0) {
        d = Drive{0, 1, reverse, 0};
    } else if (up > 0) {
        // Moving backwards, the throttle action brakes first.
        d = speed < -1 ? Drive{0, up, true, 0} : Drive{up, 0, false, 0};
    } else if (down > 0) {
        // Moving forwards the brake action brakes; once stopped it reverses.
        d = speed > 1 ? Drive{0, down, false, 0} : Drive{down, 0, true, 0};
    }

    // With the steering wheel on, a held steer action overrides the wheel; with tilt on, the
    // action is ignored. Otherwise each side takes the stronger of arrow and action, and the sides
    // subtract: right arrow 0.3, left arrow 1 and action 0.8 give 0.8 - 1 = -0.2.
    if (steeringWheelControl)
        d.steer = in.actionHeld(Action::Steer) ? actionSteer : signedUnit(wheelAngle);
    else if (useAccelerometerForSteer)
        d.steer = signedUnit(tilt);
    else
        d.steer = std::max(unit(rightArrow), std::max(actionSteer, 0.0f)) -
                  std::max(unit(leftArrow), std::max(-actionSteer, 0.0f));
    return d;
}

void VehicleController::shiftGear(bool reverseGear) {
    if (reverseGear) {
        gear = -1;
        return;
    }
    const int forwardGears = static_cast<int>(gearRatios.size());
    // Lifts the -1 left by reversing back to first gear. With no ratios the gear stays 1, and
    // fixedUpdate then uses a ratio of 1.
    gear = std::clamp(gear, 1, std::max(forwardGears, 1));
    // Up above the gear's shift speed, down 4 km/h below the one beneath it.
    while (gear < forwardGears && static_cast<size_t>(gear - 1) < shiftSpeeds.size() &&
           speed > shiftSpeeds[static_cast<size_t>(gear - 1)])
        ++gear;
    // The gap stops the gears from hunting around one speed. With a first shift speed of 20,
    // second gear engages above 20 and is left below 16, so at 18 the truck stays in whichever of
    // the two it has.
    while (gear > 1 && static_cast<size_t>(gear - 2) < shiftSpeeds.size() &&
           speed < shiftSpeeds[static_cast<size_t>(gear - 2)] - 4)
        --gear;
}

void VehicleController::fixedUpdate() {
    RaycastVehicle* v = vehicle();
    if (!v) return;
    btRigidBody& body = *v->chassis();
    // A sleeping chassis ignores the engine.
    if (body.getActivationState() != DISABLE_DEACTIVATION) body.forceActivationState(DISABLE_DEACTIVATION);
    const float dt = engine().time().fixedDeltaTime;
    const Drive d = readInputs();

    // Steering: a rack that travels at steerRate, its lock narrowing with speed.
    const float travel = std::max(steerRate, 0.0f) * dt;
    // The steer input is approached by at most one step's travel: at a rate of 2 and a step of
    // 0.02 s that is 0.04, so centre to full lock takes 25 steps. A negative rate counts as 0,
    // which keeps the clamp's bounds in order.
    steer = std::clamp(d.steer, steer - travel, steer + travel);
    // A top speed of 0 would divide by zero, so it counts as being at top speed. With 30 degrees
    // at rest and 10 at top speed, half the top speed gives 30 + (10 - 30) * 0.5 = 20.
    const float share = topSpeed > 0 ? std::min(std::fabs(speed) / topSpeed, 1.0f) : 1.0f;
    const float lock = maxSteerAngle + (steerAngleAtTopSpeed - maxSteerAngle) * share;
    const float steerRadians = glm::radians(steer * lock);

    // Engine and brakes. Bullet ignores the brake while an engine force is applied, so only one
    // of them acts at a time.
    shiftGear(d.reverse);
    const float direction = d.reverse ? -1.0f : 1.0f;
    float drive = 0, brakeNow = 0;
    if (d.brake > 0) {
        brakeNow = d.brake * brakeForce;
    } else if (d.throttle > 0) {
        // Speed times direction is the speed along the wanted way, so below -1 the truck is still
        // rolling against it and the throttle brakes until that is nearly gone.
        if (direction * speed < -1) {
            brakeNow = d.throttle * brakeForce;  // still rolling the other way
        } else {
            const float limit = d.reverse ? reverseTopSpeed : topSpeed;
            // The force fades out over the last 5 km/h: with a limit of 100 it is full up to 95,
            // 0.6 at 97 and zero from 100 on.
            const float taper = std::clamp((limit - direction * speed) / 5.0f, 0.0f, 1.0f);
            // Going forward, shiftGear has already put gear within 1 and the number of ratios, so
            // gear - 1 is a valid index.
            const float ratio = d.reverse ? reverseRatio
                                          : (gearRatios.empty() ? 1.0f : gearRatios[static_cast<size_t>(gear - 1)]);
            drive = direction * d.throttle * engineForce * ratio * taper;
        }
    } else {
        brakeNow = engineBraking;
    }
    if (drive != 0) brakeNow = 0;
    v->setControls(drive, brakeNow, steerRadians, dt);

    // Bullet's wheels have no rolling resistance; add it and the air's drag.
    const btVector3 velocity = body.getLinearVelocity();
    const float s = velocity.length();
    // The lower bound also keeps the division by s below away from zero.
    if (s > 1e-3f && v->onGround()) {
        const float mass = body.getInvMass() > 0 ? 1.0f / body.getInvMass() : 0.0f;
        // Below 0.5 m/s the rolling part shrinks with speed, so it fades to nothing at rest and
        // doesn't push the truck back and forth. For 1000 kg and a coefficient of 0.02 it is 196.2
        // N, and half that at 0.25 m/s. Drag grows with the square of the speed in m/s.
        const float resist = rollingResistance * mass * 9.81f * std::min(s / 0.5f, 1.0f) + airDrag * s * s;
        body.applyCentralForce(-velocity / s * resist);
    }
}

void VehicleController::keepInWorld(RaycastVehicle& v) {
    const std::string lost = v.lostReason(start_);
    if (lost.empty()) return;
    v.resetTo(start_);
    // These describe the drive that was just abandoned; left alone, the old speed would still pick
    // the gear and steering lock for the truck at its start.
    speed = 0;
    steer = 0;
    gear = 1;
    Log::debug(fmt::format("Truck: {}; put back at its start", lost));
}

void VehicleController::afterStep(const RaycastVehicle& v) {
    speed = v.forwardSpeedKmh();
    // The two counts can differ, so only wheels present in both the object list and the vehicle
    // are posed.
    const int n = std::min(static_cast<int>(wheels.size()), v.wheelCount());
    const Quat chassis = v.chassisRotation();
    for (int i = 0; i < n; ++i) {
        // An empty slot is skipped without shifting the others: slot i always shows the vehicle's
        // wheel i.
        GameObject* w = wheels[static_cast<size_t>(i)].get();
        if (!w) continue;
        const Pose p = v.wheelPose(i, chassis);
        w->setPosition(p.position);
        w->setRotation(p.rotation);
    }
}

}  // namespace bv
