// The driving widgets: hold-button ramps and their log lines, the indicator switches, the
// steering-wheel images, the follower, the aligner, the spinner, the delayed starter, and all of
// them standing still while the game is paused.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation.h"
#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "game/controls/aaa.h"
#include "game/controls/hold_buttons.h"
#include "game/controls/indicators.h"
#include "game/controls/scene_helpers.h"
#include "game/controls/steeringback.h"
#include "tests/unit/scene_text_fixture.h"

namespace bv::test {
namespace {

// One scene serves all the widget tests. The animations start disabled, so an indicator blinks
// only after a click, and LeftSt starts tilted by 40 degrees to give the turn back to rest
// something to do.
constexpr const char* kWidgets = R"(
  {"name": "ui", "children": [
    {"name": "left", "components": [{"class": "moveleft"}]},
    {"name": "right", "components": [{"class": "moveright"}]},
    {"name": "wheel", "components": [{"class": "rightsteering"}]},
    {"name": "leftind", "components": [{"class": "Image"}, {"class": "Animation", "enabled": false},
      {"class": "leftindicator", "LeftIndicator": "/ui/leftlamp"}, {"class": "Button", "onClick": [{"target": "/ui/leftind:leftindicator", "op": "RightButton"}]}]},
    {"name": "leftlamp", "components": [{"class": "Image"}, {"class": "Animation", "enabled": false}]},
    {"name": "rightind", "components": [{"class": "Image"}, {"class": "Animation", "enabled": false},
      {"class": "rightindicator", "RightIndicator": "/ui/rightlamp"}, {"class": "Button", "onClick": [{"target": "/ui/rightind:rightindicator", "op": "RightButton"}]}]},
    {"name": "rightlamp", "components": [{"class": "Image"}, {"class": "Animation", "enabled": false}]},
    {"name": "steer", "components": [{"class": "steeringback", "LeftSt": "/ui/LeftSt", "RightSt": "/ui/RightSt"}]},
    {"name": "LeftSt", "rotation": [0, 0, 40], "components": [{"class": "Animation", "enabled": false}]},
    {"name": "RightSt", "components": [{"class": "Animation", "enabled": false}]}]},
  {"name": "truck", "children": [{"name": "wheel", "components": [{"class": "RotateWheels", "Rotation": [90, 0, 0]}]}]},
  {"name": "leader", "position": [10, 0, 0]},
  {"name": "follower", "position": [0, 0, 0], "components": [{"class": "slider", "target": "/leader", "smoothing": 5}]})";

class Controls : public SceneTextTest {
protected:
    // The first frame runs here, so tests begin after the start steps. Things that depend on the
    // previous frame, such as the spinner's speed, then have a starting point.
    void SetUp() override {
        load(kWidgets);
        frames(1);
    }
    float level(const char* path) {
        // Asking for HoldButton finds all three button widgets, so one helper reads the level of
        // each.
        return static_cast<float>(field(*object(path).getComponent<HoldButton>(), "input"));
    }
    void press(const char* path, bool down) { ui::pointer(object(path), down); }
    // Counts lines that equal the text exactly; each comparison adds 0 or 1.
    int printed(const std::string& line) {
        int n = 0;
        for (const auto& l : Log::lines()) n += l == line;
        return n;
    }
    Color colour(const char* path) { return component<Image>(path).color; }
    bool blinking(const char* path) { return component<Animation>(path).enabled(); }
};

TEST_F(Controls, HoldButtonsRampUpWhileHeldAndBackAfterRelease) {
    for (const char* button : {"/ui/left", "/ui/right", "/ui/wheel"}) {
        SCOPED_TRACE(button);
        press(button, true);
        // The level rises by 3 per second: 0.2 s gives 0.6. The next 48 frames would carry it to
        // 3, so it has to stop at exactly 1. It falls at the same rate, from 1 to 0 in 20 frames,
        // and the last 30 frames check that it does not go below 0.
        frames(12);  // 0.2 s
        EXPECT_NEAR(level(button), 0.6, 1e-4);
        frames(48);
        EXPECT_EQ(level(button), 1);
        press(button, false);
        frames(20);  // a third of a second
        EXPECT_EQ(level(button), 0);
        frames(30);
        EXPECT_EQ(level(button), 0);
    }
}

TEST_F(Controls, TheArrowsPrintTheirLineOncePerPressAndTheWheelNone) {
    // Drops whatever was logged before the presses, since the total is checked at the end.
    Log::clear();
    for (int i = 0; i < 2; ++i) {
        press("/ui/left", true);
        press("/ui/right", true);
        press("/ui/wheel", true);
        // Half a second of holding must still print one line, so the line belongs to the press and
        // not to the frames.
        frames(30);
        press("/ui/left", false);
        press("/ui/right", false);
        press("/ui/wheel", false);
        frames(5);
    }
    EXPECT_EQ(printed("move lefttttttt"), 2);
    EXPECT_EQ(printed("move righttttt"), 2);
    // Two arrows times two presses make four lines. A line printed by the wheel would raise the
    // total.
    EXPECT_EQ(Log::lines().size(), 4u);
}

TEST_F(Controls, APressAndReleaseBetweenTwoFramesLeavesTheLevel) {
    // Levels move only when a frame runs, and by then the button is up again.
    press("/ui/left", true);
    press("/ui/left", false);
    frames(1);
    EXPECT_EQ(level("/ui/left"), 0);
}

TEST_F(Controls, IndicatorsBlinkAndStopEachOnItsOwn) {
    ui::click(object("/ui/leftind"));
    EXPECT_TRUE(blinking("/ui/leftind"));
    EXPECT_TRUE(blinking("/ui/leftlamp"));
    EXPECT_FALSE(blinking("/ui/rightind"));
    EXPECT_FALSE(blinking("/ui/rightlamp"));
    ui::click(object("/ui/rightind"));
    EXPECT_TRUE(blinking("/ui/leftind"));
    EXPECT_TRUE(blinking("/ui/rightlamp"));

    // Dims the image as a running blink might leave it. Without this, the check for white below
    // could pass although nothing had reset the colour.
    component<Image>("/ui/leftind").color = Color{0.2f, 0.2f, 0.2f, 1};
    ui::click(object("/ui/leftind"));
    EXPECT_FALSE(blinking("/ui/leftind"));
    EXPECT_FALSE(blinking("/ui/leftlamp"));
    EXPECT_EQ(colour("/ui/leftind"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(colour("/ui/leftlamp"), (Color{1, 235 / 255.0f, 4 / 255.0f, 1}));
    EXPECT_TRUE(blinking("/ui/rightind"));  // the right one blinks on
    EXPECT_TRUE(blinking("/ui/rightlamp"));
}

TEST(SteeringImages, TheRightImageShowsAfterTheFirstFrameAndTheLeftOneAfterLaterOnes) {
    // The Controls fixture has already run a frame when its tests start. This local type is built
    // by hand, so its SetUp is not called, the using lines open the helpers it needs, and the
    // empty TestBody makes it possible to create one.
    struct T : SceneTextTest {
        void TestBody() override {}
        using SceneTextTest::frames;
        using SceneTextTest::load;
        using SceneTextTest::object;
    } t;
    t.load(kWidgets);
    t.frames(1);
    EXPECT_FALSE(t.object("/ui/LeftSt").activeSelf());
    EXPECT_TRUE(t.object("/ui/RightSt").activeSelf());
    // Several frames, because the images must settle on the left one and not alternate.
    for (int i = 0; i < 3; ++i) {
        t.frames(1);
        EXPECT_TRUE(t.object("/ui/LeftSt").activeSelf());
        EXPECT_FALSE(t.object("/ui/RightSt").activeSelf());
    }
}

TEST_F(Controls, TheSteeringImagesFollowWhichAnimationRuns) {
    // LeftSt's turning animation runs: it stays shown.
    component<Animation>("/ui/LeftSt").setEnabled(true);
    // Three frames check that the choice holds, not only that it is made once.
    frames(3);
    EXPECT_TRUE(object("/ui/LeftSt").activeSelf());
    EXPECT_FALSE(object("/ui/RightSt").activeSelf());
    // RightSt's runs: it takes over and stays shown.
    component<Animation>("/ui/LeftSt").setEnabled(false);
    component<Animation>("/ui/RightSt").setEnabled(true);
    frames(3);
    EXPECT_FALSE(object("/ui/LeftSt").activeSelf());
    EXPECT_TRUE(object("/ui/RightSt").activeSelf());
}

TEST_F(Controls, ARestingWheelImageTurnsBackToTheRestRotation) {
    // Measured after the frame run by SetUp, so the angle need not be the 40 degrees of the scene.
    // Only the decrease over one second is checked, not a particular curve.
    const float before = angleDegrees(object("/ui/LeftSt").rotation(), kIdentity);
    frames(60);
    const float after = angleDegrees(object("/ui/LeftSt").rotation(), kIdentity);
    EXPECT_LT(after, before / 2);
}

TEST_F(Controls, TheFollowerClosesItsGapWithoutOvershooting) {
    // It keeps the offset it started with (10 m behind): the leader moves on 10 m.
    object("/leader").setPosition({20, 0, 0});
    // The follower aims at 20 - 10 = 10. The first step covers 10 % of those 10 m and lands at 1.
    run(0.02, 0.02f);  // one physics step closes 5 × 0.02 = 10 % of the 10 m gap
    EXPECT_NEAR(object("/follower").position().x, 1, 1e-4);
    run(3, 0.02f);
    // Each step leaves 0.9 of the gap, so after 150 more it is far below 0.01 m. The upper bound
    // fails if the follower reaches or passes its goal.
    EXPECT_LT(object("/follower").position().x, 10);
    EXPECT_GT(object("/follower").position().x, 9.99);
}

TEST_F(Controls, TheSpinnerTurnsWithTheSpeedOfWhatCarriesIt) {
    GameObject& truck = object("/truck");
    const Quat before = object("/truck/wheel").localRotation();
    frames(10);
    // The truck has stood still, so its speed is zero and the wheel may not turn by itself.
    EXPECT_LT(angleDegrees(object("/truck/wheel").localRotation(), before), 1e-3f);
    // 2 m forward in a frame: Speed 120 m/s, × 90 degrees × 1/60 s = 180 degrees.
    truck.setPosition(truck.position() + Vec3(0, 0, 2));
    frames(1);
    EXPECT_NEAR(angleDegrees(object("/truck/wheel").localRotation(), before), 180, 0.1);
}

TEST_F(Controls, TheSpinnerMeasuresItsSpeedWhereItStandsUnderATurnedScaledParent) {
    // The spinner works out its world position alone from the parent's: it must be the object's.
    GameObject& truck = object("/truck");
    GameObject& wheel = object("/truck/wheel");
    // An offset on all axes under a turned, unevenly scaled parent makes the position wrong if the
    // scale or the rotation is left out or applied in the wrong order.
    wheel.setLocalPosition({1.5f, -0.25f, 2});
    truck.setLocalScale({2, 1, 0.5f});
    truck.setRotation(eulerDegrees({0, 90, 10}));
    truck.setPosition({3, 1, -4});
    EXPECT_EQ(wheel.positionAlone(), wheel.position());
    // This frame takes in the jump to the new place. Without it, the speed read below would
    // include that jump as well as the 1.2 m.
    frames(1);
    // 1.2 m along the truck's forward in one frame: 72 m/s.
    truck.setPosition(truck.position() + truck.forward() * 1.2f);
    frames(1);
    EXPECT_NEAR(float(field(component<RotateWheels>("/truck/wheel"), "Speed")), 72, 1e-2);
    EXPECT_EQ(wheel.positionAlone(), wheel.position());
}

TEST_F(Controls, TheSpinnersTurnIsItsRotationTimesSpeedAsEulerDegrees) {
    // About one axis (the wheels) and about several: the same turn either way.
    for (const Vec3 rotation : {Vec3{90, 0, 0}, Vec3{-90, 0, 0}, Vec3{90, 30, 0}, Vec3{0, 0, 45}}) {
        SCOPED_TRACE(rotation.y + rotation.z);
        auto& spinner = component<RotateWheels>("/truck/wheel");
        spinner.Rotation = rotation;
        GameObject& truck = object("/truck");
        // Read again for each axis, because the wheel keeps the turn from the previous round.
        const Quat before = object("/truck/wheel").localRotation();
        truck.setPosition(truck.position() + Vec3(0, 0, 0.7f));
        frames(1);
        // Moving 0.7 m in 1/60 s is 42 m/s, so a Rotation of 90 gives 90 × 42 / 60 = 63 degrees in
        // this frame.
        const Vec3 degrees = rotation * engine.time().deltaTime * float(field(spinner, "Speed"));
        // The turn is multiplied on the right, which applies it about the wheel's own axes. With
        // several axes, the other order would give a different result.
        const Quat expected = glm::normalize(before * eulerDegrees(degrees));
        const Quat turned = object("/truck/wheel").localRotation();
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(turned[i], expected[i]);
    }
}

TEST_F(Controls, WhilePausedNothingTimedMovesButClicksStillToggle) {
    press("/ui/left", true);
    // Six frames bring the level to about 0.3, between the limits, so either a rise or a fall
    // during the pause would show.
    frames(6);
    const float held = level("/ui/left");
    object("/ui/LeftSt").setRotation(eulerDegrees({0, 0, 30}));
    const Quat tilted = object("/ui/LeftSt").rotation();
    const Vec3 followerAt = object("/follower").position();
    engine.setTimeScale(0);
    // Moving the truck while paused gives the spinner a distance to react to. With no time
    // passing, it must still not turn.
    object("/truck").setPosition({0, 0, 5});
    const Quat spun = object("/truck/wheel").localRotation();
    frames(30);
    EXPECT_EQ(level("/ui/left"), held);
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared with 1 instead of the components.
    EXPECT_GT(std::abs(glm::dot(object("/ui/LeftSt").rotation(), tilted)), 1 - 1e-6f);
    EXPECT_EQ(object("/follower").position(), followerAt);
    EXPECT_GT(std::abs(glm::dot(object("/truck/wheel").localRotation(), spun)), 1 - 1e-6f);
    // A click calls its operation directly and needs no game time, so the indicator switches on
    // and off although the scale is 0.
    ui::click(object("/ui/rightind"));
    EXPECT_TRUE(blinking("/ui/rightlamp"));
    ui::click(object("/ui/rightind"));
    EXPECT_FALSE(blinking("/ui/rightlamp"));
}

using Aligner = SceneTextTest;

TEST_F(Aligner, WithoutABreakObjectItDoesNothing) {
    load(R"({"name": "a", "components": [{"class": "Main_Object"}]}, {"name": "Race", "position": [4, 5, 6]})");
    frames(3);
    EXPECT_EQ(object("/Race").position(), Vec3(4, 5, 6));
    // Having no "break" object is a permitted set-up and must not be reported as a fault.
    EXPECT_EQ(Log::setupFaultCount(), 0);
}

TEST_F(Aligner, ItPutsBreakLevelWithRaceAtZeroZInTheFirstFrame) {
    load(R"({"name": "a", "components": [{"class": "Main_Object"}]}, {"name": "Race", "position": [4, 5, 6]},
            {"name": "break", "position": [1, 2, 3]})");
    frames(1);
    // x comes from Race, y stays its own and z becomes 0: (4, 5, 6) and (1, 2, 3) give (4, 2, 0).
    EXPECT_EQ(object("/break").position(), Vec3(4, 2, 0));
    object("/Race").setPosition({-7, 0, 9});
    frames(1);
    // The second frame shows that the alignment is repeated and not done only at the start.
    EXPECT_EQ(object("/break").position(), Vec3(-7, 2, 0));
}

TEST_F(Aligner, ABreakWithoutARaceIsASetUpFaultAndMovesNothing) {
    load(R"({"name": "a", "components": [{"class": "Main_Object"}]}, {"name": "break", "position": [1, 2, 3]})");
    const int before = Log::setupFaultCount();
    frames(2);
    EXPECT_EQ(object("/break").position(), Vec3(1, 2, 3));
    // Two frames ran but only one fault was added, so it is reported once and not per frame.
    EXPECT_EQ(Log::setupFaultCount(), before + 1);
}

using DelayedStarter = SceneTextTest;

TEST_F(DelayedStarter, LoadsPositionOneAfterThreeSecondsOfGameTime) {
    BuildList list;
    list.scenes = {"startup", "Loading"};
    engine.setBuildList(list);
    // This reader builds an empty scene from the name and index, so the scene change needs no
    // files.
    engine.setSceneReader([](const std::filesystem::path&, const std::string& name, int index,
                             std::string&) { return std::make_unique<Scene>(name, index); });
    load(R"({"name": "a", "components": [{"class": "AAA"}]})");
    // Starts the component, and with it the delay, before time is stopped.
    frames(1);
    engine.setTimeScale(0);
    run(5);  // paused: the 3 s do not pass
    engine.setTimeScale(1);
    // The clock stays just short of 3 s here, counting the first frame. The next 0.15 s takes it
    // past 3 s, so the change has to fall between the two checks.
    run(2.9);
    EXPECT_EQ(engine.scene()->name(), "gameplay");
    run(0.15);
    EXPECT_EQ(engine.scene()->name(), "Loading");
}

}  // namespace
}  // namespace bv::test
