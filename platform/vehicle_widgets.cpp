/*
 * Pointer events here mostly record state, and each widget's update() turns that state into inputs
 * on the current VehicleController. A button writes its press on every update while held, then
 * writes one release and leaves the truck alone. The wheel measures how far the pointer has swept
 * since the grab, and once let go it eases back to centre, writing wheelAngle whenever it turns. A
 * third widget switches the arrows and the wheel object to match the truck's steeringWheelControl.
 */
#include "platform/vehicle_widgets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"
#include "platform/vehicle_controller.h"

namespace bv {

void VehicleButton::bind(Binding<VehicleButton>& b) { b.field("control", &VehicleButton::control); }

void VehicleButton::onPointerDown() { pressing_ = true; }
void VehicleButton::onPointerUp() { pressing_ = false; }

void VehicleButton::onDisable() {
    // A widget hidden under a finger (a dialog opened) lets go of the truck.
    pressing_ = false;
    // Without wrote_, hiding an untouched button would zero inputs that the keyboard or autopilot
    // had set.
    if (VehicleController* truck = VehicleController::current(); truck && wrote_) write(*truck, false);
    wrote_ = false;
}

void VehicleButton::write(VehicleController& truck, bool on) const {
    const float v = on ? 1.0f : 0.0f;
    switch (control) {
        case VehicleControl::Throttle:
            truck.throttle = v;
            truck.brake = 0;
            truck.reverse = false;
            break;
        case VehicleControl::Brake:
            // Rolling forwards it brakes; stopped or backing, it drives backwards.
            if (on && truck.speed > 1) {
                truck.brake = 1;
                truck.throttle = 0;
            } else {
                // A release also lands here at any speed, with v = 0 and on = false, and so clears
                // brake, throttle and reverse together.
                truck.brake = 0;
                truck.throttle = v;
                truck.reverse = on;
            }
            break;
        case VehicleControl::Left: truck.leftArrow = v; break;
        case VehicleControl::Right: truck.rightArrow = v; break;
    }
}

void VehicleButton::update() {
    VehicleController* truck = VehicleController::current();
    if (!truck) return;
    if (pressing_) {
        // Repeated every update because the brake's meaning depends on speed: one long hold brakes
        // at 20 km/h and turns into reverse throttle once speed is 1 or less.
        write(*truck, true);
        wrote_ = true;
    } else if (wrote_) {
        write(*truck, false);
        wrote_ = false;
    }
}

void VehicleWheel::bind(Binding<VehicleWheel>& b) {
    b.field("maxTurn", &VehicleWheel::maxTurn).field("returnRate", &VehicleWheel::returnRate);
}

float VehicleWheel::pointerAngle() const {
    const auto at = engine().pointers().pointerOn(*gameObject());
    const auto* rect = gameObject()->getComponent<RectTransform>();
    if (!at || !rect) return std::numeric_limits<float>::quiet_NaN();
    const Vec2 centre = engine().pointers().layout().place(*rect).center();
    const Vec2 d = *at - centre;
    // This close to the centre the direction would jump with the slightest movement.
    if (glm::length(d) < 1) return std::numeric_limits<float>::quiet_NaN();
    // Window y points down, so this angle grows clockwise: to the right.
    return glm::degrees(std::atan2(d.y, d.x));
}

void VehicleWheel::onPointerDown() {
    holding_ = true;
    grabTurn_ = turn_;
    grabAngle_ = pointerAngle();
}

void VehicleWheel::onPointerUp() { holding_ = false; }

void VehicleWheel::onDisable() {
    holding_ = false;
    turnTo(0);
}

void VehicleWheel::turnTo(float turn) {
    // A non-finite turn becomes centre, so NaN never reaches the truck.
    turn_ = std::isfinite(turn) ? std::clamp(turn, -1.0f, 1.0f) : 0.0f;
    gameObject()->setLocalRotation(eulerDegrees(Vec3{0, 0, turn_ * maxTurn}));
    if (VehicleController* truck = VehicleController::current()) truck->wheelAngle = turn_;
}

void VehicleWheel::update() {
    if (holding_) {
        const float now = pointerAngle();
        if (!std::isfinite(now) || !std::isfinite(grabAngle_) || maxTurn <= 0) {
            grabAngle_ = now;  // no pointer position yet (or on the centre): hold still
            grabTurn_ = turn_;
            return;
        }
        // The shortest way round from where the pointer took hold.
        const float swept = std::remainder(now - grabAngle_, 360.0f);
        turnTo(grabTurn_ + swept / maxTurn);
    } else if (turn_ != 0) {
        // At returnRate 2, full lock takes half a second to centre. A negative rate counts as 0,
        // so it cannot push the wheel outwards.
        const float step = std::max(returnRate, 0.0f) * engine().time().deltaTime;
        turnTo(turn_ > 0 ? std::max(turn_ - step, 0.0f) : std::min(turn_ + step, 0.0f));
    }
}

void VehicleSteeringWidgets::bind(Binding<VehicleSteeringWidgets>& b) {
    b.field("arrows", &VehicleSteeringWidgets::arrows).field("wheel", &VehicleSteeringWidgets::wheel);
}

void VehicleSteeringWidgets::update() {
    const VehicleController* truck = VehicleController::current();
    const bool wheelMode = truck && truck->steeringWheelControl;
    // Comparing first means setActive runs only on a change; with no truck, the arrows show.
    if (GameObject* a = arrows.get(); a && a->activeSelf() == wheelMode) a->setActive(!wheelMode);
    if (GameObject* w = wheel.get(); w && w->activeSelf() != wheelMode) w->setActive(wheelMode);
}

}  // namespace bv
