#pragma once
// The start-up scene's delayed starter: 3 s after it starts, loads the scene at position 1 of the
// build list (the loading screen).
#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace bv {

class AAA : public Component {
public:
    static constexpr const char* kClassName = "AAA";
    static void bind(Binding<AAA>& b);

    // Schedules Up after 3 s of game time.
    void start() override;
    // Delayed call: requests the scene at position 1.
    void Up();

    static constexpr float kDelay = 3.0f;
    static constexpr int kNextScene = 1;
};

}  // namespace bv
