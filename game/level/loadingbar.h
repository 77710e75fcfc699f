#pragma once
// The loading screen of the "Loading" scene: decides by "load" whether the game goes on to the
// main menu (0) or to gameplay (1), 8 s after it starts. Any other value keeps the screen up.
#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace bv {

class loadingbar : public Component {
public:
    static constexpr const char* kClassName = "loadingbar";
    static void bind(Binding<loadingbar>& b);

    // Reads "load" and schedules the hand-over; a 1 is cleared at once.
    void start() override;
    // Delayed call: requests the main menu.
    void loadmenu();
    // Delayed call: requests the gameplay scene.
    void loadgameplay();

    static constexpr float kHandOverDelay = 8.0f;
};

}  // namespace bv
