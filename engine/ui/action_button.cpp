#include "engine/ui/action_button.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace bv {

void ActionButton::bind(Binding<ActionButton>& b) { b.field("action", &ActionButton::action); }

void ActionButton::update() {
    // Runs only while its object shows; the button's own checks (interactable) still apply.
    if (engine().input().actionDown(action)) ui::click(*gameObject());
}

}  // namespace bv
