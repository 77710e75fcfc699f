#pragma once
// The truck controller's own on-screen widgets, which write its inputs while a pointer holds
// them: the throttle and brake pedals, the left and right arrows (arrow steering), and the
// steering wheel (wheel steering). Several fingers hold several widgets at once. They drive the
// current VehicleController; while nobody touches them they leave its inputs to the keyboard,
// a gamepad or the autopilot.
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/field_traits.h"
#include "engine/core/ref.h"

namespace bv {

class VehicleController;

// throttle: drive forwards. brake: brake while rolling forwards, then reverse (as the Down key).
// left, right: the arrow hold buttons.
enum class VehicleControl { Throttle, Brake, Left, Right };
template <>
struct EnumNames<VehicleControl> {
    static constexpr const char* typeName = "vehicle control";
    static constexpr std::string_view names[] = {"throttle", "brake", "left", "right"};
};

class VehicleButton : public Component {
public:
    static constexpr const char* kClassName = "VehicleButton";
    static void bind(Binding<VehicleButton>& b);
    void onPointerDown() override;
    void onPointerUp() override;
    void onDisable() override;
    void update() override;

    VehicleControl control = VehicleControl::Throttle;

private:
    void write(VehicleController& truck, bool on) const;
    bool pressing_ = false;
    bool wrote_ = false;  // the truck holds this button's press
};

// The on-screen steering wheel: turning the pointer around the wheel's centre turns it, up to
// `maxTurn` degrees each way for full lock; let go, it returns to the centre at `returnRate` turns
// of full lock per second. Its object turns with it (the drawn wheel).
class VehicleWheel : public Component {
public:
    static constexpr const char* kClassName = "VehicleWheel";
    static void bind(Binding<VehicleWheel>& b);
    void onPointerDown() override;
    void onPointerUp() override;
    void onDisable() override;
    void update() override;

    float maxTurn = 120;  // degrees of the wheel for full lock
    float returnRate = 2;

private:
    float pointerAngle() const;  // degrees of the holding pointer round the centre; NaN if none
    void turnTo(float angle);
    bool holding_ = false;
    float grabAngle_ = 0;  // the pointer's angle when it took hold
    float grabTurn_ = 0;   // the wheel's angle then
    float turn_ = 0;       // the wheel's angle now, -1 .. 1 of full lock
};

// Shows the steering widgets of the truck's live mode: `arrows` while it steers by the arrow
// buttons, `wheel` while it steers by the on-screen wheel.
class VehicleSteeringWidgets : public Component {
public:
    static constexpr const char* kClassName = "VehicleSteeringWidgets";
    static void bind(Binding<VehicleSteeringWidgets>& b);
    void update() override;

    Ref<GameObject> arrows;
    Ref<GameObject> wheel;
};

}  // namespace bv
