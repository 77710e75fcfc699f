// Traffic cars: the car table at each marker, the route's wrap, the stops on contact with the
// truck and other cars and their resumes, the drive on a physics body, and the wheel spin.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/progress/progress_keys.h"
#include "game/traffic/waypoints.h"
#include "tests/unit/scene_text_fixture.h"

namespace bv::test {
namespace {

constexpr const char* kSwitched[] = {"car1", "car2", "car3", "car4",  "car5",
                                     "car7", "car8", "car9", "car10", "car11"};

// A car on flat ground with a route of three markers ahead of it, the ten switchable objects,
// and a stand-in for the truck and for another car.
std::string carScene(int startIndex = 0) {
    std::string switched, refs;
    for (const char* name : kSwitched) {
        switched += fmt::format(", {{\"name\": \"{}\"}}", name);
        refs += fmt::format(", \"{}\": \"/s/{}\"", name, name);
    }
    return fmt::format(R"(
      {{"name": "ground", "position": [0, -0.5, 0], "components": [{{"class": "BoxCollider", "size": [400, 1, 400]}}]}},
      {{"name": "route", "children": [
        {{"name": "m0", "position": [0, 0.6, 20], "components": [{{"class": "BoxCollider", "isTrigger": true, "size": [4, 3, 4]}}]}},
        {{"name": "m1", "position": [0, 0.6, 40], "active": false, "components": [{{"class": "BoxCollider", "isTrigger": true, "size": [4, 3, 4]}}]}},
        {{"name": "m2", "position": [0, 0.6, 60], "active": false, "components": [{{"class": "BoxCollider", "isTrigger": true, "size": [4, 3, 4]}}]}}]}},
      {{"name": "s", "children": [{{"name": "none"}}{}]}},
      {{"name": "car", "tag": "Traffic", "position": [0, 0.6, 0], "components": [
        {{"class": "BoxCollider", "size": [1.8, 1.2, 4]}}, {{"class": "Rigidbody", "mass": 1000}},
        {{"class": "waypoints", "speed": 8, "waypoint": {}, "target": ["/route/m0", "/route/m1", "/route/m2"],
          "Wheelmesh": ["/car/w0", "/car/w1"]{}}}],
       "children": [{{"name": "w0"}}, {{"name": "w1"}}]}},
      {{"name": "truck", "tag": "Player", "position": [100, 0, 0], "components": [{{"class": "Collider"}}]}},
      {{"name": "other", "tag": "Traffic", "position": [-100, 0, 0], "components": [{{"class": "Collider"}}]}},
      {{"name": "walker", "position": [-100, 0, 0], "components": [{{"class": "Collider"}}]}})",
                       switched, startIndex, refs);
}

class TrafficCar : public SceneTextTest {
protected:
    void SetUp() override {
        load(carScene(), true);
        frames(1);
    }
    waypoints& car() { return component<waypoints>("/car"); }
    void touch(const char* path, bool begin = true) {
        const Collider& c = *object(path).getComponent<Collider>();
        if (begin)
            Engine::dispatchTriggerEnter(object("/car"), c);
        else
            Engine::dispatchTriggerExit(object("/car"), c);
    }
    void playing(int level, int carsFlag = 1) {
        prefs.store(keys::levels, level);
        for (int l = 1; l <= 8; ++l) prefs.store(keys::levelCars(l), l == level ? carsFlag : 0);
    }
};

TEST_F(TrafficCar, EachLevelsRowIsAppliedAtTheMarkerAndTheRouteAdvances) {
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(fmt::format("level {}", level));
        playing(level);
        for (const char* name : kSwitched) object(std::string("/s/") + name).setActive(level % 2 == 0);
        car().waypoint = 0;
        object("/route/m1").setActive(false);
        touch("/route/m0");
        const auto& row = waypoints::kCarTable[static_cast<size_t>(level - 1)];
        for (size_t i = 0; i < row.size(); ++i)
            EXPECT_EQ(object(std::string("/s/") + kSwitched[i]).activeSelf(), row[i]) << kSwitched[i];
        EXPECT_FALSE(object("/s/car8").activeSelf());
        EXPECT_EQ(car().waypoint, 1);
        EXPECT_TRUE(object("/route/m1").activeSelf());
    }
}

TEST_F(TrafficCar, LevelThreeSwitchesCarsOneSevenAndElevenOn) {
    playing(3);
    touch("/route/m0");
    for (const char* name : kSwitched) {
        const std::string n = name;
        EXPECT_EQ(object("/s/" + n).activeSelf(), n == "car1" || n == "car7" || n == "car11") << n;
    }
}

TEST_F(TrafficCar, TheLastMarkerWrapsToTheFirst) {
    playing(5);
    car().waypoint = 2;
    object("/route/m0").setActive(false);
    touch("/route/m2");
    EXPECT_EQ(car().waypoint, 0);
    EXPECT_TRUE(object("/route/m0").activeSelf());
}

TEST_F(TrafficCar, WithoutAPlayedLevelWhoseCarsFlagIsOneAMarkerChangesNothing) {
    struct Case {
        int level, flag;
    };
    for (Case c : {Case{0, 1}, Case{9, 1}, Case{-3, 1}, Case{4, 0}, Case{4, 2}}) {
        SCOPED_TRACE(fmt::format("levels {} cars flag {}", c.level, c.flag));
        prefs.store(keys::levels, c.level);
        for (int l = 1; l <= 8; ++l) prefs.store(keys::levelCars(l), c.flag);
        for (const char* name : kSwitched) object(std::string("/s/") + name).setActive(true);
        touch("/route/m0");
        EXPECT_EQ(car().waypoint, 0);
        EXPECT_FALSE(object("/route/m1").activeSelf());
        for (const char* name : kSwitched) EXPECT_TRUE(object(std::string("/s/") + name).activeSelf());
        EXPECT_TRUE(car().moving());  // a marker never stops the car
    }
}

TEST_F(TrafficCar, TheTruckTouchingStopsItForSixSeconds) {
    touch("/truck");
    EXPECT_FALSE(car().moving());
    run(5.9);
    EXPECT_FALSE(car().moving());
    run(0.2);
    EXPECT_TRUE(car().moving());
}

TEST_F(TrafficCar, TheTruckLeavingStopsItForFourSecondsOrUntilAnEarlierResume) {
    touch("/truck", false);
    EXPECT_FALSE(car().moving());
    run(3.9);
    EXPECT_FALSE(car().moving());
    run(0.2);
    EXPECT_TRUE(car().moving());

    // Touched at 0 and left at 3: the touch's resume at 6 ends the stop, not the leave's at 7.
    touch("/truck");
    run(3);
    touch("/truck", false);
    run(2.9);
    EXPECT_FALSE(car().moving());
    run(0.2);
    EXPECT_TRUE(car().moving());
    // The later resume finds it driving already and changes nothing.
    run(1.2);
    EXPECT_TRUE(car().moving());
}

TEST_F(TrafficCar, AnotherCarTouchingStopsItButTheirSeparationDoesNot) {
    touch("/other");
    EXPECT_FALSE(car().moving());
    run(3);
    touch("/other", false);
    run(2.9);
    EXPECT_FALSE(car().moving());
    run(0.2);
    EXPECT_TRUE(car().moving());
}

TEST_F(TrafficCar, UntaggedCollidersNeitherStopNorResumeIt) {
    touch("/walker");
    touch("/walker", false);
    EXPECT_TRUE(car().moving());
}

TEST_F(TrafficCar, ItDrivesItsBodyThroughTheMarkersOfItsLevel) {
    playing(2);
    run(6);
    // 8 m/s past the markers at 20 and 40 m: each advanced the route as the body reached it.
    EXPECT_EQ(car().waypoint, 2);
    EXPECT_GT(object("/car").position().z, 40);
    EXPECT_NEAR(object("/car").position().x, 0, 0.2);
    const Rigidbody& body = component<Rigidbody>("/car");
    EXPECT_NEAR(body.velocity.z, 8, 0.3);
}

TEST_F(TrafficCar, AStoppedCarLeavesItsBodyToThePhysics) {
    run(1);
    touch("/truck");
    Rigidbody& body = component<Rigidbody>("/car");
    body.drag = 5;
    run(2);
    EXPECT_LT(glm::length(body.velocity), 1);
}

struct WheelCase {
    int fps;
    int framesRun;
    float degrees;
};

class TrafficWheels : public TrafficCar, public ::testing::WithParamInterface<WheelCase> {};

// Each wheel turns about its own x axis from where it stands, the second here turned aside.
TEST_P(TrafficWheels, TurnTenDegreesAFrameWhatEverTheFrameRate) {
    const WheelCase& c = GetParam();
    object("/car/w1").setLocalRotation(eulerDegrees({0, 90, 30}));
    const Quat before0 = object("/car/w0").localRotation();
    const Quat before1 = object("/car/w1").localRotation();
    frames(c.framesRun, 1.0f / static_cast<float>(c.fps));
    const Quat turn = eulerDegrees({-c.degrees, 0, 0});
    EXPECT_LT(angleDegrees(object("/car/w0").localRotation(), before0 * turn), 0.05f);
    EXPECT_LT(angleDegrees(object("/car/w1").localRotation(), before1 * turn), 0.05f);
}

// A quarter of a second: 600 degrees per second at 60 fps is 150, 300 per second at 30 fps 75.
INSTANTIATE_TEST_SUITE_P(FrameRates, TrafficWheels,
                         ::testing::Values(WheelCase{60, 15, 150}, WheelCase{30, 7, 70}));

// A wheel's turn is worked out from its rotation of the frame before, without a square root:
// through a long drive it stays a unit rotation and keeps to the turn's whole count.
TEST_F(TrafficCar, AWheelTurnedForAnHourOfFramesStaysUnitAndOnItsAngle) {
    GameObject& wheel = object("/car/w1");
    const Quat start = eulerDegrees({0, 90, 30});
    wheel.setLocalRotation(start);
    // 36 turns of 10 degrees make one whole turn: 6,000 whole turns, an hour at 60 frames a second.
    for (int turn = 0; turn < 36 * 6000; ++turn) car().wheelRotate(wheel);
    const Quat got = wheel.localRotation();
    EXPECT_NEAR(glm::length(got), 1.0f, 1e-6f);
    EXPECT_LT(angleDegrees(got, start), 0.5f);
    car().wheelRotate(wheel);
    EXPECT_LT(angleDegrees(wheel.localRotation(), got * eulerDegrees({-10, 0, 0})), 1e-3f);
}

TEST_F(TrafficCar, AStoppedCarsWheelsStandStill) {
    touch("/truck");
    const Quat before = object("/car/w0").localRotation();
    frames(10);
    EXPECT_LT(angleDegrees(object("/car/w0").localRotation(), before), 1e-3f);
}

using TrafficCarSetup = SceneTextTest;

TEST_F(TrafficCarSetup, AStartingIndexOffTheRouteDoesNothing) {
    load(carScene(7), true);
    run(1);
    EXPECT_NEAR(object("/car").position().z, 0, 0.05);
    EXPECT_GE(Log::setupFaultCount(), 1);
}

}  // namespace
}  // namespace bv::test
