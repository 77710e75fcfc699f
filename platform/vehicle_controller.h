#pragma once
// The truck's controller. The game sees the steering mode switches, the speed reading (km/h,
// positive forward) and the current instance; everything else is the truck itself: a Bullet
// raycast vehicle on the Rigidbody of its object (whose collider is the chassis), with four
// wheels on suspension, an automatic gearbox, brakes and steering whose lock narrows with speed.
//
// It is driven only through its own inputs, which the UI widgets, the keyboard, a gamepad or the
// autopilot set: the throttle and brake pedals with a reverse switch, and the steering input of
// the live mode — the arrow hold buttons (neither switch on), the on-screen wheel's angle
// (steeringWheelControl) or the tilt (useAccelerometerForSteer, when the wheel is off). Its
// widgets (platform/vehicle_widgets.h) write these inputs. The engine's input actions (keys,
// a gamepad) feed the same controls: throttle, brake and, once stopped, reverse; steer in arrow
// and wheel mode.
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/cached_component.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/maths.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_collider.h"

namespace bv {

class RaycastVehicle;
class Rigidbody;

class VehicleController : public Component {
public:
    static constexpr const char* kClassName = "VehicleController";
    static void bind(Binding<VehicleController>& b);

    // The current instance: the last controller that became active in the scene.
    static VehicleController* current();

    ~VehicleController() override;
    void onEnable() override;
    void onDisable() override;
    // Turns the inputs into engine force, brakes and steering for the coming physics step.
    void fixedUpdate() override;

    // --- what the game reads and switches ---
    bool steeringWheelControl = false;     // the on-screen wheel steers
    bool useAccelerometerForSteer = false; // tilt steers
    float speed = 0;                       // km/h, positive forward; updated every physics step

    // --- inputs ---
    float throttle = 0;    // pedal, 0..1
    float brake = 0;       // pedal, 0..1
    bool reverse = false;  // the throttle drives backwards
    float leftArrow = 0;   // arrow hold buttons, 0..1 (arrow mode)
    float rightArrow = 0;
    float wheelAngle = 0;  // on-screen wheel, -1 full left .. 1 full right (wheel mode)
    float tilt = 0;        // -1 .. 1 (tilt mode)

    // --- the truck: set in the scene, read when the vehicle is built ---
    // Where each suspension meets the chassis, in the truck's local frame: front left, front
    // right (these steer), rear left, rear right (these drive).
    std::vector<Vec3> wheelPositions{{-1.1f, -1, 2.8f}, {1.1f, -1, 2.8f}, {-1.1f, -1, -2.8f}, {1.1f, -1, -2.8f}};
    float wheelRadius = 0.5f;
    float suspensionRestLength = 0.6f;
    float suspensionStiffness = 20;     // per unit of chassis mass, as Bullet counts it
    float dampingCompression = 2;
    float dampingRelaxation = 3;
    float suspensionTravel = 0.4f;      // m each way from rest
    float frictionSlip = 1.5f;
    float rollInfluence = 0.1f;
    float maxSuspensionForce = 100000;  // N per wheel
    // --- read every step ---
    float engineForce = 11000;          // N per driven wheel in first gear
    std::vector<float> gearRatios{1, 0.82f, 0.68f, 0.58f};  // share of engineForce per forward gear
    std::vector<float> shiftSpeeds{20, 35, 48};  // km/h: shift up from gear n above entry n - 1
    float reverseRatio = 0.8f;
    float topSpeed = 60;                // km/h
    float reverseTopSpeed = 15;         // km/h
    float brakeForce = 12000;           // N per wheel at full brake
    float engineBraking = 1200;         // N per wheel when no pedal is pressed
    float maxSteerAngle = 35;           // degrees at rest
    float steerAngleAtTopSpeed = 6;     // degrees at top speed
    float steerRate = 3;                // steering travel per second (full left to centre = 1)
    float rollingResistance = 0.015f;   // share of the truck's weight
    float airDrag = 4;                  // N per (m/s)²
    std::vector<Ref<GameObject>> wheels;  // optional wheel objects, posed after every step

    // --- read-outs ---
    int gear = 1;       // -1 reverse, 1.. forward
    float steer = 0;    // steering now, -1 .. 1

    // Called by the vehicle inside each physics step, after integration.
    void afterStep(const RaycastVehicle& vehicle);
    // Called by the vehicle inside each physics step: a truck whose state turned non-finite or
    // that left the world is put back where the scene placed it, at rest, and said so.
    void keepInWorld(RaycastVehicle& vehicle);

private:
    struct Drive {
        float throttle = 0, brake = 0;
        bool reverse = false;
        float steer = 0;
    };
    Drive readInputs() const;
    void shiftGear(bool reverseGear);
    RaycastVehicle* vehicle();
    void dropVehicle();

    static Ref<VehicleController> current_;
    Pose start_;               // where the scene placed the truck
    bool startKnown_ = false;
    PhysicsWorld* world_ = nullptr;
    PhysicsWorld::ActionId action_ = 0;
    RaycastVehicle* vehicle_ = nullptr;  // owned by world_ while it holds action_
    CachedComponent<Rigidbody> rigidbody_;  // looked at every physics step
};

}  // namespace bv
