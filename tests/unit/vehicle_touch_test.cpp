// The truck by touch and by device axes: the controller's own pedal, arrow and wheel widgets
// held by fingers on the canvas, several at once, and a gamepad's axes through the input actions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "platform/vehicle_controller.h"
#include "platform/vehicle_widgets.h"

namespace bv::test {
namespace {

constexpr float kFrame = 1 / 60.0f;

class VehicleTouch : public ::testing::Test {
protected:
    // The canvas holds a throttle pedal, a right arrow and a steering wheel. The scene goes to the
    // engine once they are all in place, and one second lets the truck settle before a finger
    // comes down.
    void build() {
        engine.setPhysics(std::make_unique<PhysicsWorld>());
        auto scene = std::make_unique<Scene>("drive", 0);
        GameObject* floor = scene->addRoot("floor");
        floor->setLocalPosition({0, -0.5f, 500});
        // 1000 m wide and reaching from z -500 to 1500, so the truck can turn freely without
        // leaving the floor.
        floor->addComponent<BoxCollider>()->size = {1000, 1, 2000};
        truck = scene->addRoot("truck");
        truck->setLocalPosition({0, 2.2f, 0});
        truck->addComponent<BoxCollider>()->size = {2.5f, 3, 8};
        truck->addComponent<Rigidbody>()->mass = 8000;
        car = truck->addComponent<VehicleController>();
        GameObject* canvas = scene->addRoot("canvas");
        pedal = widget(*canvas, "throttle", {1180, 600})->addComponent<VehicleButton>();
        pedal->control = VehicleControl::Throttle;
        widget(*canvas, "right", {250, 620})->addComponent<VehicleButton>()->control =
            VehicleControl::Right;
        wheel = widget(*canvas, "wheel", {200, 560})->addComponent<VehicleWheel>();
        engine.setScene(std::move(scene));
        run(1);
    }
    // Makes a 120 by 120 widget centred on `at`: the pedal at (1180, 600) covers x 1120 to 1240
    // and y 540 to 660. The caller adds the component that gives it its function.
    GameObject* widget(GameObject& canvas, const char* name, Vec2 at) {
        GameObject* o = canvas.addChild(name);
        auto* r = o->addComponent<RectTransform>();
        r->center = at;
        r->size = {120, 120};
        o->addComponent<Image>();
        return o;
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.frame(kFrame);
    }
    float heading() const {
        const Vec3 f = truck->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    Engine engine;
    GameObject* truck = nullptr;
    VehicleController* car = nullptr;
    VehicleButton* pedal = nullptr;
    VehicleWheel* wheel = nullptr;
};

TEST_F(VehicleTouch, OneFingerOnThePedalWhileAnotherSteers) {
    build();
    // The wheel's rectangle overlaps the right arrow's, and the press at (250, 620) lies on the
    // border of both. With the wheel inactive that press belongs to the arrow.
    wheel->gameObject()->setActive(false);  // arrow steering
    UiPointers& fingers = engine.pointers();
    fingers.down(1, {1180, 600});
    run(2);
    fingers.down(2, {250, 620});
    // (1100, 500) is outside the pedal's rectangle on both axes, so the press has to follow the
    // finger's id and not its position.
    fingers.move(1, {1100, 500});  // the pedal finger slides off the pedal: it keeps pressing
    const float before = heading();
    run(3);
    EXPECT_GT(car->speed, 15);
    EXPECT_GT(heading() - before, 20);
    fingers.up(2, {250, 620});
    fingers.up(1, {1100, 500});
    run(0.1f);
    // Letting go must clear the controller's fields, or the truck would go on driving with no
    // finger down.
    EXPECT_EQ(car->throttle, 0);
    EXPECT_EQ(car->rightArrow, 0);
}

TEST_F(VehicleTouch, TheWheelTurnsWithTheFingerAndReturnsWhenLetGo) {
    build();
    // Selects the wheel as the steering input; the arrows are not used in this test.
    car->steeringWheelControl = true;
    UiPointers& fingers = engine.pointers();
    // Take hold at the wheel's right rim and sweep a quarter turn clockwise, to its bottom.
    fingers.down(3, {250, 560});
    run(0.1f);
    // From 50 right of the centre (200, 560) to 50 below it. As y grows downwards, that is 90°
    // clockwise.
    fingers.move(3, {200, 610});
    run(0.1f);
    // wheelAngle is a fraction of maxTurn, so a quarter turn gives 90 / maxTurn.
    EXPECT_NEAR(car->wheelAngle, 90.0f / wheel->maxTurn, 1e-3);
    car->throttle = 0.5f;
    const float before = heading();
    run(3);
    EXPECT_GT(heading() - before, 20);
    fingers.up(3, {200, 610});
    run(1);
    // The test for exactly 0 means the wheel must arrive at its centre and not just come close.
    EXPECT_EQ(car->wheelAngle, 0);
}

TEST_F(VehicleTouch, AGamepadsAxesDriveThroughTheInputActions) {
    build();
    wheel->gameObject()->setActive(false);
    // Axes take part values, so 0.8 is a pedal pressed most of the way. Steer -1 is full left,
    // hence the negative heading change expected below.
    engine.input().setAxis(Action::Throttle, 0.8f);
    engine.input().setAxis(Action::Steer, -1);
    const float before = heading();
    run(4);
    EXPECT_GT(car->speed, 15);
    EXPECT_LT(heading() - before, -20);
    // Focus lost: every axis lets go.
    engine.input().loseFocus();
    // Read with no frame in between: losing focus has to clear the axes at once.
    EXPECT_EQ(engine.input().axis(Action::Throttle), 0);
    EXPECT_FALSE(engine.input().actionHeld(Action::Steer));
}

}  // namespace
}  // namespace bv::test
