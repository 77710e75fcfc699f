#pragma once
// Keys by name ("Escape" is the phone's Back key, "U", arrows, ...). A key pressed between frames
// goes down in the next frame; keyDown answers for the current frame only. Held keys are tracked
// too, for driving.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

class Input {
public:
    // Called by a front end (or the console) between frames.
    void press(std::string_view key) { pending_.emplace_back(key); held(key, true); }
    void release(std::string_view key) { held(key, false); }
    void hold(std::string_view key, bool down) { held(key, down); }
    // Frame phase 1: the pending presses become this frame's "went down" set.
    void beginFrame() {
        down_.swap(pending_);
        pending_.clear();
    }
    // The key went down in this frame.
    bool keyDown(std::string_view key) const {
        return std::find(down_.begin(), down_.end(), key) != down_.end();
    }
    bool keyHeld(std::string_view key) const {
        return std::find(held_.begin(), held_.end(), key) != held_.end();
    }

private:
    void held(std::string_view key, bool down) {
        auto it = std::find(held_.begin(), held_.end(), key);
        if (down && it == held_.end()) held_.emplace_back(key);
        if (!down && it != held_.end()) held_.erase(it);
    }
    std::vector<std::string> pending_, down_, held_;
};

}  // namespace bv
