#include "game/menus/icon_spinner.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace bv {

void IconSpinner::update() {
    // About (0, 0, -1): a negative turn about the object's own z axis.
    gameObject()->rotateOwnAxes(Vec3{0, 0, -1} * (rate_ * engine().time().deltaTime));
}

}  // namespace bv
