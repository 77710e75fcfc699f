// UI events from a front end: clicks, toggle changes and pointer down/up run their bound
// operations in the input phase, only on running, interactable controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui.h"
#include "tests/unit/engine_probe.h"

namespace bv::probe_test {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A component with pointer handlers of its own.
class Pad : public Component {
public:
    static constexpr const char* kClassName = "Pad";
    static void bind(Binding<Pad>&) {}
    void onPointerDown() override { journal().push_back("pad.down"); }
    void onPointerUp() override { journal().push_back("pad.up"); }
};

// Looks the operation up by its bound name in Probe's class info, so the name must be one that
// Probe binds. An operation that takes no argument, such as "ping", gets the default 0.
BoundCall call(Probe* target, const char* op, int arg = 0) {
    return BoundCall{target, ClassInfo::of<Probe>().op(op), arg};
}

class Ui : public EngineTest {
protected:
    // Runs one frame before the tests start, then silences the probe's updates and empties the
    // journal. From there on an entry can only come from an event, unless a test turns logUpdates
    // back on.
    Ui() {
        target = probe(scene->addRoot("p"));
        control = scene->addRoot("control");
        button = control->addComponent<Button>();
        button->onClick = {call(target, "ping"), call(target, "count", 3)};
        toggle = control->addComponent<Toggle>();
        toggle->onValueChanged = {call(target, "pong")};
        load();
        frame();
        target->logUpdates = false;
        journal().clear();
    }
    Probe* target;
    GameObject* control;
    Button* button;
    Toggle* toggle;
};

// Updates are logged here to show the order within a frame: both operations come before
// "p.update". The second frame logs the update alone, so a queued click is used up by the frame
// that runs it.
TEST_F(Ui, ClickRunsTheButtonsOperationsInOrderInTheNextInputPhase) {
    target->logUpdates = true;
    engine.queueUi(Engine::UiEventType::Click, control);
    EXPECT_THAT(journal(), IsEmpty());
    EXPECT_THAT(frame(), ElementsAre("p.ping", "p.count 3", "p.update"));
    EXPECT_THAT(frame(), ElementsAre("p.update"));
}

// One way to make a click do nothing. setUp is a plain function pointer, so the lambdas given for
// it cannot capture; they get the control and button as arguments.
struct DeadClick {
    const char* name;
    void (*setUp)(GameObject& control, Button& button);
};

class UiDeadClick : public Ui, public ::testing::WithParamInterface<DeadClick> {};

TEST_P(UiDeadClick, RunsNothing) {
    GetParam().setUp(*control, *button);
    // Both routes are tried: the direct call must report that nothing took the click, and the
    // queued event must leave the journal empty.
    EXPECT_FALSE(ui::click(*control));
    engine.queueUi(Engine::UiEventType::Click, control);
    EXPECT_THAT(frame(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    , UiDeadClick,
    ::testing::Values(DeadClick{"NotInteractable", [](GameObject&, Button& b) { b.interactable = false; }},
                      DeadClick{"ButtonDisabled", [](GameObject&, Button& b) { b.setEnabled(false); }},
                      DeadClick{"ObjectInactive", [](GameObject& o, Button&) { o.setActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The update runs after the input phase, so a click queued from it waits for the next frame. By
// then the control is gone, and the event has outlived its target.
TEST_F(Ui, ClickOnAnObjectDestroyedBeforeItsInputPhaseIsDropped) {
    // Queued during a frame whose end destroys the control.
    target->onUpdate = [this](Probe&) {
        engine.queueUi(Engine::UiEventType::Click, control);
        control->destroy();
    };
    frame();
    // Without this the next update would run the handler again and use the destroyed control.
    target->onUpdate = nullptr;
    EXPECT_THAT(frame(), IsEmpty());
}

TEST_F(Ui, ToggleRunsItsOperationsOnlyWhenItsValueChanges) {
    ASSERT_TRUE(toggle->isOn);
    engine.queueUi(Engine::UiEventType::ToggleOn, control);
    EXPECT_THAT(frame(), IsEmpty());
    engine.queueUi(Engine::UiEventType::ToggleOff, control);
    EXPECT_THAT(frame(), ElementsAre("p.pong"));
    EXPECT_FALSE(toggle->isOn);
    // The toggle is already off, so the first event changes nothing and the second turns it on:
    // two events, one "p.pong".
    engine.queueUi(Engine::UiEventType::ToggleOff, control);
    engine.queueUi(Engine::UiEventType::ToggleOn, control);
    EXPECT_THAT(frame(), ElementsAre("p.pong"));
    EXPECT_TRUE(toggle->isOn);

    control->setActive(false);
    // On an inactive object the call returns false and the value stays as it was.
    EXPECT_FALSE(ui::toggle(*control, false));
    EXPECT_TRUE(toggle->isOn);
}

// The trigger is added before the Pad, which is why "p.ping" comes ahead of "pad.down".
TEST_F(Ui, PointerEventsReachEventTriggersAndPointerHandlersInComponentOrder) {
    GameObject* pad = engine.scene()->addRoot("pad");
    auto* trigger = pad->addComponent<EventTrigger>();
    trigger->onPointerDown = {call(target, "ping")};
    trigger->onPointerUp = {call(target, "pong")};
    pad->addComponent<Pad>();
    frame();

    engine.queueUi(Engine::UiEventType::PointerDown, pad);
    EXPECT_THAT(frame(), ElementsAre("p.ping", "pad.down"));
    engine.queueUi(Engine::UiEventType::PointerUp, pad);
    EXPECT_THAT(frame(), ElementsAre("p.pong", "pad.up"));

    pad->getComponent<Pad>()->setEnabled(false);
    journal().clear();
    // With the Pad disabled the trigger still takes the event, so the call returns true.
    EXPECT_TRUE(ui::pointer(*pad, true));
    EXPECT_THAT(journal(), ElementsAre("p.ping"));
    // The control has a Button and a Toggle but nothing that handles pointer events, so the call
    // returns false.
    EXPECT_FALSE(ui::pointer(*control, true));
}

}  // namespace
}  // namespace bv::probe_test
