// Input actions: keys and devices feed the steer, throttle and brake axes and the pickup and
// back buttons; a focus loss lets everything go; an action presses a button while it shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/action_button.h"
#include "engine/ui/ui.h"
#include "tests/unit/engine_probe.h"

namespace bv::probe_test {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct AxisCase {
    const char* name;
    std::vector<const char*> keys;
    // Zero means that the device is never set in this case, not that it reports a centred stick.
    float device;
    Action axis;
    float expected;
};

class InputAxes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(InputAxes, CombineKeysAndDevice) {
    Input in;
    for (const char* k : GetParam().keys) in.hold(k, true);
    // NAN compares unequal to 0, so the NonsenseIsReleased case does reach setAxis.
    if (GetParam().device != 0) in.setAxis(GetParam().axis, GetParam().device);
    EXPECT_FLOAT_EQ(in.axis(GetParam().axis), GetParam().expected);
}

// Keys on one side count as a single full push, so Left and A give -1 rather than -2, while
// opposite sides add up to 0. Key and device are summed and then clamped: Right with 0.5 would be
// 1.5 and reads 1. Steer spans -1 to 1, whereas a brake of -1 reads 0.
INSTANTIATE_TEST_SUITE_P(
    , InputAxes,
    ::testing::Values(AxisCase{"LeftArrow", {"Left"}, 0, Action::Steer, -1},
                      AxisCase{"D", {"D"}, 0, Action::Steer, 1},
                      AxisCase{"BothSidesCancel", {"A", "Right"}, 0, Action::Steer, 0},
                      AxisCase{"TwoKeysOneSideCountOnce", {"Left", "A"}, 0, Action::Steer, -1},
                      AxisCase{"KeyAndStickClamp", {"Right"}, 0.5f, Action::Steer, 1},
                      AxisCase{"StickAlone", {}, -0.3f, Action::Steer, -0.3f},
                      AxisCase{"ThrottleW", {"W"}, 0, Action::Throttle, 1},
                      AxisCase{"TriggerHalf", {}, 0.5f, Action::Brake, 0.5f},
                      AxisCase{"BrakeNeverNegative", {}, -1, Action::Brake, 0},
                      AxisCase{"NonsenseIsReleased", {}, NAN, Action::Throttle, 0},
                      AxisCase{"OtherKeysDoNothing", {"U", "Escape"}, 0, Action::Throttle, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A press waits until the next beginFrame(), shows for that frame and is dropped by the one after,
// with no release call needed.
TEST(InputActions, ButtonsGoDownForOneFrameFromKeysOrDevices) {
    Input in;
    in.press("Backspace");
    EXPECT_FALSE(in.actionDown(Action::Back));  // only from the next frame
    in.beginFrame();
    EXPECT_TRUE(in.actionDown(Action::Back));
    EXPECT_FALSE(in.actionDown(Action::Pickup));
    in.pressAction(Action::Pickup);  // a gamepad button
    in.beginFrame();
    EXPECT_TRUE(in.actionDown(Action::Pickup));
    EXPECT_FALSE(in.actionDown(Action::Back));
    in.beginFrame();
    EXPECT_FALSE(in.actionDown(Action::Pickup));
}

TEST(InputActions, FocusLossReleasesEveryHeldKeyAndIsReportedForOneFrame) {
    Input in;
    in.hold("Up", true);
    in.setAxis(Action::Steer, 1);
    // Held keys and device axes are let go at once, but the loss itself is reported only from the
    // next beginFrame(), and for that frame alone.
    in.loseFocus();
    EXPECT_FALSE(in.keyHeld("Up"));
    EXPECT_EQ(in.axis(Action::Steer), 0);
    in.beginFrame();
    EXPECT_TRUE(in.focusLost());
    in.beginFrame();
    EXPECT_FALSE(in.focusLost());
}

class ActionButtons : public EngineTest {};

TEST_F(ActionButtons, SpacePressesThePickupButtonOnlyWhileItShows) {
    Probe* target = probe(scene->addRoot("truck"));
    target->logUpdates = false;
    GameObject* pickup = scene->addRoot("pickup");
    // The probe that gets the click sits on another object, so hiding the button later leaves the
    // target active and an empty journal can only come from the button.
    pickup->addComponent<Button>()->onClick = {BoundCall{target, ClassInfo::of<Probe>().op("ping"), 0}};
    pickup->addComponent<ActionButton>();
    load();
    frame();
    engine.input().press("Space");
    EXPECT_THAT(frame(), ElementsAre("truck.ping"));
    // One press gives one click; it does not repeat in the following frame.
    EXPECT_THAT(frame(), IsEmpty());
    pickup->setActive(false);
    engine.input().press("Space");
    EXPECT_THAT(frame(), IsEmpty());
}

}  // namespace
}  // namespace bv::probe_test
