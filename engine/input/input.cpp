#include "engine/input/input.h"

#include <cmath>

namespace bv {

void Input::setAxis(Action axis, float value) {
    // A device that reports nonsense leaves the axis released.
    deviceAxes_[index(axis)] = std::isfinite(value) ? value : 0.0f;
}

void Input::loseFocus() {
    held_.clear();
    deviceAxes_.fill(0);
    focusLostPending_ = true;
}

void Input::beginFrame() {
    down_.swap(pending_);
    pending_.clear();
    downActions_ = pendingActions_;
    pendingActions_.fill(false);
    focusLost_ = focusLostPending_;
    focusLostPending_ = false;
}

bool Input::actionDown(Action action) const {
    if (downActions_[index(action)]) return true;
    for (const auto& b : bindings_)
        if (b.action == action && keyDown(b.key)) return true;
    return false;
}

bool Input::actionHeld(Action action) const {
    if (deviceAxes_[index(action)] != 0) return true;
    if (held_.empty()) return false;  // the usual frame: no key held, nothing to match
    for (const auto& b : bindings_)
        if (b.action == action && keyHeld(b.key)) return true;
    return false;
}

float Input::axis(Action axis) const {
    // Each side of an axis counts once however many of its keys are held.
    float low = 0, high = 0;
    if (!held_.empty())
        for (const auto& b : bindings_)
            if (b.action == axis && keyHeld(b.key)) (b.value < 0 ? low : high) = 1;
    const float v = high - low + deviceAxes_[index(axis)];
    return axis == Action::Steer ? std::clamp(v, -1.0f, 1.0f) : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace bv
