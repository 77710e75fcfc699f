/*
 * Integrates the pressed flag into a clamped level, one step per frame.
 */
#include "game/controls/hold_buttons.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace bv {

void HoldButton::update() {
    const float d = sensitivity * engine().time().deltaTime;
    // At sensitivity 3, a frame of 0.02 s moves input by 0.06.
    input = pressing ? input + d : input - d;
    if (input <= 0) input = 0;
    if (input > 1) input = 1;
}

void HoldButton::onPointerDown() {
    pressing = true;
    if (const char* line = pressLine()) Log::debug(line);
}

void HoldButton::onPointerUp() {
    pressing = false;
}

}  // namespace bv
