#pragma once
// Keys by name ("Escape" is the phone's Back key, "U", arrows, ...) and the actions the game reads
// instead of key names: the steer, throttle and brake axes and the pickup and back buttons. A key
// pressed between frames goes down in the next frame; keyDown answers for the current frame only.
// Held keys are tracked too, for driving.
//
// Actions are fed by the keys bound to them (arrows or WASD drive, Space picks up, Escape or
// Backspace is Back) and by devices that report axis values or button presses of their own (a
// gamepad). The on-screen driving widgets write VehicleController's own inputs instead.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bv {

enum class Action { Steer, Throttle, Brake, Pickup, Back };
inline constexpr int kActionCount = 5;

// Names of an enum's values as scene files write them (engine/core/field_traits.h reads them).
template <class E>
struct EnumNames;
template <>
struct EnumNames<Action> {
    static constexpr const char* typeName = "action";
    static constexpr std::string_view names[kActionCount] = {"steer", "throttle", "brake",
                                                             "pickup", "back"};
};

class Input {
public:
    // --- called by a front end (or the console) between frames ---
    void press(std::string_view key) { pending_.emplace_back(key); held(key, true); }
    void release(std::string_view key) { held(key, false); }
    void hold(std::string_view key, bool down) { held(key, down); }
    // A device's value of an axis: steer -1 (left) .. 1, throttle and brake 0 .. 1. 0 releases.
    void setAxis(Action axis, float value);
    // A device's button for `action` went down (it counts in the next frame, as a key does).
    void pressAction(Action action) { pendingActions_[index(action)] = true; }
    // The window lost the focus: every held key and axis is released, and the next frame reports
    // focusLost() (a running level pauses).
    void loseFocus();

    // Frame phase 1: the pending presses become this frame's "went down" set.
    void beginFrame();

    // --- what the frame reads ---
    bool keyDown(std::string_view key) const {
        return std::find(down_.begin(), down_.end(), key) != down_.end();
    }
    bool keyHeld(std::string_view key) const {
        return std::find(held_.begin(), held_.end(), key) != held_.end();
    }
    // The action's button (or a key bound to it) went down in this frame.
    bool actionDown(Action action) const;
    // A key bound to the action is held, or a device holds its axis off zero.
    bool actionHeld(Action action) const;
    // The axis now: the bound keys (full travel) combined with the devices' value, clamped.
    // Steer is right minus left; throttle and brake are 0 .. 1.
    float axis(Action axis) const;
    // The focus was lost since the last frame.
    bool focusLost() const { return focusLost_; }

    // The keys bound to an action; for steer, the left keys then the right keys.
    struct KeyBinding {
        std::string key;
        Action action;
        float value;  // what the key adds to the axis while held: -1 left, 1 otherwise
    };
    const std::vector<KeyBinding>& bindings() const { return bindings_; }
    // The player's own keys (the desktop preferences) in place of the defaults.
    void setBindings(std::vector<KeyBinding> bindings) { bindings_ = std::move(bindings); }

private:
    static size_t index(Action a) { return static_cast<size_t>(a); }
    void held(std::string_view key, bool down) {
        auto it = std::find(held_.begin(), held_.end(), key);
        if (down && it == held_.end()) held_.emplace_back(key);
        if (!down && it != held_.end()) held_.erase(it);
    }
    std::vector<std::string> pending_, down_, held_;
    std::array<float, kActionCount> deviceAxes_{};
    std::array<bool, kActionCount> pendingActions_{}, downActions_{};
    bool focusLostPending_ = false, focusLost_ = false;
    std::vector<KeyBinding> bindings_{
        {"Left", Action::Steer, -1},   {"A", Action::Steer, -1},    {"Right", Action::Steer, 1},
        {"D", Action::Steer, 1},       {"Up", Action::Throttle, 1}, {"W", Action::Throttle, 1},
        {"Down", Action::Brake, 1},    {"S", Action::Brake, 1},     {"Space", Action::Pickup, 1},
        {"Escape", Action::Back, 1},   {"Backspace", Action::Back, 1},
    };
};

}  // namespace bv
