#pragma once
// Lets an input action press the button on its object: Space (the pickup action) presses the
// pickup button whenever it shows, as a tap on it would.
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/input/input.h"

namespace bv {

class ActionButton : public Component {
public:
    static constexpr const char* kClassName = "ActionButton";
    static void bind(Binding<ActionButton>& b);
    void update() override;
    Action action = Action::Pickup;
};

}  // namespace bv
