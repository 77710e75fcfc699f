// The truck on Bullet's raycast vehicle: pace from rest, top speed, braking, reverse, the
// keyboard, each steering mode through its own input only, the lock narrowing with speed, a
// chassis that never falls asleep, hills, triggers that see the truck, and repeatability.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain.h"
#include "engine/scene/scene.h"
#include "platform/vehicle_controller.h"
#include "tests/unit/in_step.h"

namespace bv::test {
namespace {
using ::testing::ElementsAre;

// The fixed step passed to every frame, so 1 s is 60 frames and a run does not depend on the real
// clock.
constexpr float kFrame = 1 / 60.0f;

// A truck as the gameplay scene has it: an 8 t, 2.5 × 3 × 8 m chassis box on a Rigidbody, tagged
// "Player", standing on ground made by `ground`.
struct TruckRig {
    // Sets up physics, ground and truck, hands the scene to the engine and lets one second pass.
    // Set `start` and `before` ahead of the call, as they are read here. Calling it again replaces
    // the world and the scene, and points `truck` and `car` at the new ones.
    void build(const std::function<void(Scene&)>& ground = {}) {
        engine.setPhysics(std::make_unique<PhysicsWorld>());
        auto scene = std::make_unique<Scene>("drive", 0);
        if (ground) {
            ground(*scene);
        } else {
            GameObject* floor = scene->addRoot("floor");
            floor->setLocalPosition({0, -0.5f, 0});
            floor->setLocalPosition({0, -0.5f, 900});
            // The box is centred at y -0.5 and 1 m thick, so its top is at 0. Its 2000 m of length
            // around z 900 run from -100 to 1900, which leaves room for long drives ahead and a
            // short one in reverse.
            floor->addComponent<BoxCollider>()->size = {400, 1, 2000};
        }
        truck = scene->addRoot("truck");
        truck->setTag("Player");
        truck->setLocalPosition(start);
        truck->addComponent<BoxCollider>()->size = {2.5f, 3, 8};
        truck->addComponent<Rigidbody>()->mass = 8000;
        car = truck->addComponent<VehicleController>();
        // The last chance to add objects before the scene moves into the engine.
        if (before) before(*scene);
        engine.setScene(std::move(scene));
        run(1);  // settle on the suspension
    }
    void run(float seconds) {
        // Rounds instead of truncating, so a quotient just under a whole number does not lose a
        // frame: 0.05 s gives 3 frames.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.frame(kFrame);
    }
    // Game seconds until `done`, or -1 after `limit`.
    double until(const std::function<bool()>& done, double limit) {
        // `done` is tested after each frame, so a success is a time above 0. A timeout's -1 would
        // pass an upper bound such as "less than 9", so callers also check that the result is
        // greater than 0.
        const double begin = engine.time().time;
        while (engine.time().time - begin < limit) {
            engine.frame(kFrame);
            if (done()) return engine.time().time - begin;
        }
        return -1;
    }
    // Heading in degrees, positive to the right (+X) of +Z.
    float heading() const {
        // The x component goes first in atan2, so facing +Z gives 0 and facing +X gives 90. The
        // result jumps between 180 and -180, so the difference of two headings is the turn made
        // only if the truck does not cross that point.
        const Vec3 f = truck->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    Engine engine;
    // Where build() places the truck, and the point the upset tests measure from after it is put
    // back.
    Vec3 start{0, 2.2f, 0};
    std::function<void(Scene&)> before;
    // Not owned: the object and its controller belong to the scene, which the engine holds.
    GameObject* truck = nullptr;
    VehicleController* car = nullptr;
};

// Combines the rig with a gtest fixture. The tests that need several trucks in one body use
// TruckRig directly instead.
class VehicleTest : public ::testing::Test, public TruckRig {};

TEST_F(VehicleTest, FullThrottleReaches50WithinNineSecondsAndTopsOutNear60) {
    build();
    car->throttle = 1;
    const double to50 = until([&] { return car->speed >= 50; }, 20);
    EXPECT_GT(to50, 0);
    EXPECT_LT(to50, 9);
    // Another 25 s at full throttle lets the speed settle, so the bounds below test the top speed
    // and not a moment of the acceleration.
    run(25);
    EXPECT_GT(car->speed, 56);
    EXPECT_LT(car->speed, 61);
    EXPECT_EQ(car->gear, 4);
    EXPECT_GT(truck->position().z, 300);
    EXPECT_NEAR(truck->position().x, 0, 0.5f);
    EXPECT_GT(truck->up().y, 0.99f);
}

TEST_F(VehicleTest, TheBrakeStopsItAndItDoesNotRollBack) {
    build();
    car->throttle = 1;
    ASSERT_GT(until([&] { return car->speed >= 50; }, 20), 0);
    car->throttle = 0;
    car->brake = 1;
    const float from = truck->position().z;
    // 50 km/h is about 13.9 m/s, so stopping within 30 m takes a mean deceleration of at least
    // 13.9² / 60, about 3.2 m/s².
    const double stop = until([&] { return car->speed < 0.3f; }, 10);
    EXPECT_GT(stop, 0);
    EXPECT_LT(stop, 4);
    EXPECT_LT(truck->position().z - from, 30);
    // The brake is still held; a truck creeping either way after the stop would show up as speed
    // here.
    run(3);
    EXPECT_NEAR(car->speed, 0, 0.3f);
}

TEST_F(VehicleTest, ReverseDrivesBackwardsUpToItsOwnTopSpeed) {
    build();
    car->reverse = true;
    car->throttle = 1;
    run(10);
    EXPECT_EQ(car->gear, -1);
    // Speed is signed, negative when going backwards, so these two lines bound it between 12 and
    // 16 km/h in reverse.
    EXPECT_LT(car->speed, -12);
    EXPECT_GT(car->speed, -16);
    EXPECT_LT(truck->position().z, -20);
}

TEST_F(VehicleTest, TheKeyboardDrivesBrakesAndThenReverses) {
    build();
    engine.input().hold("W", true);
    run(4);
    EXPECT_GT(car->speed, 25);
    engine.input().hold("W", false);
    // The same key has two effects, chosen by the truck's motion: it brakes while the truck rolls
    // forward and drives it backwards after that. No gear or reverse flag is set by the test.
    engine.input().hold("Down", true);
    // Braking first, then backwards once stopped.
    ASSERT_GT(until([&] { return car->speed < 1; }, 6), 0);
    run(4);
    EXPECT_LT(car->speed, -5);
    engine.input().hold("Down", false);
    // The keys must act without being written into the pedal's own field, or a key let go could
    // leave the pedal pressed.
    EXPECT_EQ(car->throttle, 0);  // the pedals were never touched
}

// Steering: each mode answers only to its own input.
enum class Mode { Arrows, Wheel, Tilt };
enum class Control { RightArrow, LeftArrow, WheelAngle, Tilt, RightKey };

// One pairing of a steering mode with one input at full deflection. `turn` is both the expected
// direction and the sign used to check it.
struct SteerCase {
    const char* name;
    Mode mode;
    Control control;
    int turn;  // +1 right, -1 left, 0 straight on
};

class VehicleSteering : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(VehicleSteering, OnlyTheLiveModesInputTurnsTheTruck) {
    const SteerCase c = GetParam();
    build();
    // The two flags pick the mode; with both false the arrows steer. Exactly one input is then
    // set, so any turn must come from it.
    car->steeringWheelControl = c.mode == Mode::Wheel;
    car->useAccelerometerForSteer = c.mode == Mode::Tilt;
    switch (c.control) {
        case Control::RightArrow: car->rightArrow = 1; break;
        case Control::LeftArrow: car->leftArrow = 1; break;
        case Control::WheelAngle: car->wheelAngle = 1; break;
        case Control::Tilt: car->tilt = 1; break;
        case Control::RightKey: engine.input().hold("D", true); break;
    }
    car->throttle = 0.5f;
    const float before = heading();
    run(4);
    const float turned = heading() - before;
    // Straight on allows half a degree of drift. Otherwise the sign folds left and right into one
    // test: a heading change of -25 with turn -1 gives 25, which is above 20.
    if (c.turn == 0)
        EXPECT_NEAR(turned, 0, 0.5f);
    else
        EXPECT_GT(turned * static_cast<float>(c.turn), 20);
}

// The D key counts as input for the arrow and wheel modes but not for tilt. The cases with turn 0
// show that a value left in another mode's field has no effect.
INSTANTIATE_TEST_SUITE_P(
    , VehicleSteering,
    ::testing::Values(SteerCase{"ArrowsRight", Mode::Arrows, Control::RightArrow, 1},
                      SteerCase{"ArrowsLeft", Mode::Arrows, Control::LeftArrow, -1},
                      SteerCase{"ArrowsIgnoreTheWheel", Mode::Arrows, Control::WheelAngle, 0},
                      SteerCase{"ArrowsIgnoreTilt", Mode::Arrows, Control::Tilt, 0},
                      SteerCase{"ArrowsFromTheKeyboard", Mode::Arrows, Control::RightKey, 1},
                      SteerCase{"Wheel", Mode::Wheel, Control::WheelAngle, 1},
                      SteerCase{"WheelIgnoresArrows", Mode::Wheel, Control::RightArrow, 0},
                      SteerCase{"WheelIgnoresTilt", Mode::Wheel, Control::Tilt, 0},
                      SteerCase{"WheelFromTheKeyboard", Mode::Wheel, Control::RightKey, 1},
                      SteerCase{"Tilt", Mode::Tilt, Control::Tilt, 1},
                      SteerCase{"TiltIgnoresArrows", Mode::Tilt, Control::RightArrow, 0},
                      SteerCase{"TiltIgnoresTheWheel", Mode::Tilt, Control::WheelAngle, 0},
                      SteerCase{"TiltIgnoresTheKeyboard", Mode::Tilt, Control::RightKey, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, TheSteeringLockNarrowsWithSpeed) {
    // Curvature (turn per metre) at full lock, holding about 10 and 50 km/h.
    auto curvature = [&](float kmh) {
        // A new world for each speed, so the second measurement starts from rest with the steering
        // straight.
        build();
        // A simple on-off control: 0.7 throttle below the wanted speed, none at or above it, which
        // keeps the speed close to `kmh`.
        auto hold = [&] { car->throttle = car->speed < kmh ? 0.7f : 0.0f; };
        while (car->speed < kmh) {
            car->throttle = 1;
            engine.frame(kFrame);
        }
        car->rightArrow = 1;
        // One second at full lock before measuring, so that the steering's way to the lock is not
        // counted. The frame runs in the loop's step, after hold() has set the throttle for it.
        for (int i = 0; i < 60; ++i, engine.frame(kFrame)) hold();
        const float h0 = heading();
        float path = 0;
        for (int i = 0; i < 60; ++i) {
            hold();
            const Vec3 last = truck->position();
            engine.frame(kFrame);
            // Adds up the short moves of the frames, because the straight line from start to end
            // would be shorter than the arc and make the curvature too large.
            path += glm::length(truck->position() - last);
        }
        return glm::radians(heading() - h0) / path;
    };
    // The expected values are 0.577 / 5.6 = 0.103 per metre when slow and 0.194 / 5.6 = 0.035 when
    // fast, a ratio near 3. The limits of 0.085 and 2.5 leave some room for tyre slip.
    const float slow = curvature(10), fast = curvature(50);
    EXPECT_GT(slow, 0.085f);      // about tan(30°) over the 5.6 m wheelbase
    EXPECT_GT(slow, 2.5f * fast); // about tan(11°) at 50 km/h
    EXPECT_GT(fast, 0.01f);
}

TEST_F(VehicleTest, TheChassisNeverFallsAsleep) {
    build();
    run(6);  // Bullet puts bodies at rest to sleep after 2 s
    // A sleeping body is not moved by the simulation, so the truck could not pull away here if
    // Bullet had put it to sleep.
    car->throttle = 1;
    run(2);
    EXPECT_GT(car->speed, 10);
}

TEST_F(VehicleTest, ItClimbsHillsOfATerrainAndStaysUpright) {
    // 41 samples 2 m apart span 80 m, so x 40 is half the width; the 161 rows span 320 m. The
    // truck starts 4 m up to clear the hills.
    start = {40, 4, 10};
    build([](Scene& s) {
        GameObject* land = s.addRoot("land");
        auto* t = land->addComponent<Terrain>();
        t->width = 41;
        t->length = 161;
        t->spacing = 2;
        // Rolling ±2 m hills across the road, 40 m apart.
        for (int j = 0; j < t->length; ++j)
            for (int i = 0; i < t->width; ++i)
                t->heights.push_back(2 * std::sin(static_cast<float>(j) * 2 * 3.14159265f / 20) +
                                     0.3f * std::sin(static_cast<float>(i) * 0.7f));
    });
    car->throttle = 1;
    // up().y is the cosine of the tilt, 1 when upright. Keeping the minimum over 20 s catches a
    // brief lean that a check at the end would miss; 0.8 is a tilt of about 37°.
    float lowest = 1;
    for (int i = 0; i < 60 * 20; ++i) {
        engine.frame(kFrame);
        lowest = std::min(lowest, truck->up().y);
    }
    EXPECT_GT(lowest, 0.8f);
    EXPECT_GT(truck->position().z, 200);
    EXPECT_GT(car->speed, 40);
}

// A trigger on the road, as a collection point has: it sees the truck by its tag, and the
// wheels roll through it rather than over it.
class Gate : public Component {
public:
    static constexpr const char* kClassName = "Gate";
    static void bind(Binding<Gate>&) {}
    void onTriggerEnter(const Collider& other) override { seen.push_back("enter " + other.gameObject()->tag()); }
    void onTriggerExit(const Collider& other) override { seen.push_back("exit " + other.gameObject()->tag()); }
    std::vector<std::string> seen;
};

TEST_F(VehicleTest, ATriggerOnTheRoadSeesTheTruckWhoseWheelsIgnoreIt) {
    Gate* gate = nullptr;
    // The trigger fills the road from y 0 to 3 and z 38 to 42, in the truck's path. `gate` is set
    // from inside the hook and stays owned by the scene.
    before = [&](Scene& s) {
        GameObject* cube = s.addRoot("cube");
        cube->setLocalPosition({0, 1.5f, 40});
        auto* box = cube->addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {6, 3, 4};
        gate = cube->addComponent<Gate>();
    };
    build();
    // Taken after build() has let the suspension settle. Wheels that rolled over the 3 m box would
    // lift the truck well past the 0.1 m allowed below.
    const float rideHeight = truck->position().y;
    car->throttle = 1;
    float highest = rideHeight;
    for (int i = 0; i < 60 * 10; ++i) {
        engine.frame(kFrame);
        highest = std::max(highest, truck->position().y);
    }
    // An exact list, so a repeated enter while the truck is still inside would fail as well.
    EXPECT_THAT(gate->seen, ElementsAre("enter Player", "exit Player"));
    EXPECT_LT(highest, rideHeight + 0.1f);
}

// What a physics step does to the chassis after integration, before the truck's own action.
struct Upset {
    // `upset` damages the Bullet body directly, and `line` is the log line expected in answer,
    // with the reason and, for a truck outside the world, the position it had.
    const char* name;
    std::function<void(btRigidBody&)> upset;
    const char* line;
};

TEST(VehicleUpset, ATruckThatTurnsNonFiniteOrLeavesTheWorldIsPutBackAtItsStartAndDrives) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const Upset upsets[] = {
        {"NaN position", [=](btRigidBody& b) { b.getWorldTransform().getOrigin().setX(nan); },
         "Truck: its position turned non-finite; put back at its start"},
        {"NaN rotation", [=](btRigidBody& b) { b.getWorldTransform().getBasis()[1].setY(nan); },
         "Truck: its rotation turned non-finite; put back at its start"},
        {"infinite velocity", [=](btRigidBody& b) { b.setLinearVelocity({0, -inf, 0}); },
         "Truck: its velocity turned non-finite; put back at its start"},
        {"NaN spin", [=](btRigidBody& b) { b.setAngularVelocity({nan, 0, 0}); },
         "Truck: its spin turned non-finite; put back at its start"},
        {"far below the ground", [](btRigidBody& b) { b.getWorldTransform().setOrigin({3, -500, 40}); },
         "Truck: left the world at (3.0, -500.0, 40.0); put back at its start"},
        {"far beyond its edge", [](btRigidBody& b) { b.getWorldTransform().setOrigin({900, 2, 40}); },
         "Truck: left the world at (900.0, 2.0, 40.0); put back at its start"},
    };
    for (const Upset& u : upsets) {
        SCOPED_TRACE(u.name);
        // A new rig for each case, so that damage from one upset cannot reach the next.
        TruckRig t;
        t.build();
        t.car->throttle = 1;
        t.run(1);
        // The truck's action goes after the upset once the controller builds its vehicle anew.
        auto action = std::make_unique<InStep>();
        // The world takes ownership of the action, so a plain pointer is kept to arm it later.
        InStep* inStep = action.get();
        auto& world = static_cast<PhysicsWorld&>(*t.engine.physics());
        world.addAction(*t.car, std::move(action));
        // Switching the controller off and on makes it rebuild its vehicle, which puts the truck's
        // action behind the one just added. Without this the truck would act before the upset in
        // that step.
        t.car->setEnabled(false);
        t.car->setEnabled(true);
        btRigidBody& chassis = *t.truck->getComponent<Rigidbody>()->body();
        inStep->once = [&] { u.upset(chassis); };
        Log::clear();
        t.run(0.05f);
        // An empty `once` proves that the upset has run; otherwise the checks below would pass or
        // fail for the wrong reason.
        ASSERT_FALSE(inStep->once);

        EXPECT_TRUE(Log::printed(u.line));
        EXPECT_LT(glm::length(t.truck->position() - t.start), 0.2f);
        EXPECT_NEAR(t.car->speed, 0, 1);
        // A NaN or infinity in any of the six bounds makes their sum non-finite, so one test
        // covers them all. Bad bounds left in the broadphase would spoil collision finding even
        // with the body itself restored.
        const btVector3 lo = chassis.getBroadphaseHandle()->m_aabbMin, hi = chassis.getBroadphaseHandle()->m_aabbMax;
        EXPECT_TRUE(std::isfinite(lo.x() + lo.y() + lo.z() + hi.x() + hi.y() + hi.z()));
        // On its wheels again and drivable.
        t.run(3);
        // The throttle is still 1 from before the upset, so the truck has to drive off without new
        // input.
        EXPECT_GT(t.car->speed, 15);
        EXPECT_GT(t.truck->position().z, t.start.z + 5);
        EXPECT_NEAR(t.truck->position().y, 2.2f, 1);
        EXPECT_GT(t.truck->up().y, 0.99f);
    }
}

TEST(VehicleUpset, ATruckTheSceneStartsOutsideTheWorldIsLeftWhereItIs) {
    TruckRig t;
    Log::clear();
    // The only ground lies 1 km away: putting the truck back at its start would only repeat.
    t.build([](Scene& s) {
        GameObject* far = s.addRoot("far");
        far->setLocalPosition({0, -0.5f, 1000});
        far->addComponent<BoxCollider>()->size = {10, 1, 10};
    });
    t.run(1);
    // rfind with position 0 matches only at the start of the line, so this fails on any message
    // that begins with "Truck:".
    for (const std::string& line : Log::lines()) EXPECT_EQ(line.rfind("Truck:", 0), std::string::npos) << line;
    // The truck has fallen for two seconds by now, one inside build() and one here.
    EXPECT_LT(t.truck->position().y, -2);  // falling, as nothing holds it
}

struct Track {
    Vec3 position;
    Quat rotation;
    float speed;
};

// Each call has its own engine and world, so the second drive inherits nothing from the first.
// Throttle, part steering and braking are all used, to bring more of the simulation into the
// comparison.
Track drive() {
    TruckRig t;
    t.build();
    t.car->throttle = 1;
    t.car->rightArrow = 0.4f;
    t.run(8);
    t.car->throttle = 0;
    t.car->brake = 0.6f;
    t.run(2);
    return {t.truck->position(), t.truck->rotation(), t.car->speed};
}

TEST(VehicleRepeat, TheSameInputsDriveTheSamePathBitForBit) {
    const Track a = drive(), b = drive();
    // Compares bytes, which is stricter than ==: even 0 and -0 would count as different.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(Track)), 0);
}

}  // namespace
}  // namespace bv::test
