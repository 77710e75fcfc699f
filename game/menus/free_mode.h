#pragma once
// The free-mode button's handler: draws a level from 1 to 7, sets the free-mode flags and the
// level hand-over keys, and opens the loading scene. It stores no "load"; the button's own
// click list stores it first (LoadHandover), so the loading screen goes on to gameplay.
#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace bv {

class freemode : public Component {
public:
    static constexpr const char* kClassName = "freemode";
    static void bind(Binding<freemode>& b);

    // Free-mode button.
    void freemode1();

    // Levels drawn from [kFirstLevel, kPastLastLevel): level 8 is never drawn.
    static constexpr int kFirstLevel = 1;
    static constexpr int kPastLastLevel = 8;

private:
    int num = 0;  // the level drawn by the last press
};

}  // namespace bv
