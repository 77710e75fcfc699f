#pragma once
// The main menu's spinning icons: `setting` (the settings button, 100 degrees per second) and
// `more` (the more-games button, 50), each about its own back axis, on game time.
#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace bv {

class IconSpinner : public Component {
public:
    // Turns the object by its rate times the frame's delta.
    void update() override;

protected:
    explicit IconSpinner(float degreesPerSecond) : rate_(degreesPerSecond) {}

private:
    float rate_;
};

class setting : public IconSpinner {
public:
    static constexpr const char* kClassName = "setting";
    static void bind(Binding<setting>&) {}
    setting() : IconSpinner(100) {}
};

class more : public IconSpinner {
public:
    static constexpr const char* kClassName = "more";
    static void bind(Binding<more>&) {}
    more() : IconSpinner(50) {}
};

}  // namespace bv
