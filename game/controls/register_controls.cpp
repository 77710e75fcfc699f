/*
 * Adds the control classes to the shared ClassRegistry.
 */
#include "engine/core/binding.h"
#include "game/controls/aaa.h"
#include "game/controls/hold_buttons.h"
#include "game/controls/indicators.h"
#include "game/controls/scene_helpers.h"
#include "game/controls/steeringback.h"
#include "game/game_classes.h"

namespace bv {

void registerControlClasses() {
    auto& r = ClassRegistry::instance();
    r.add<AAA>();
    // The base HoldButton is not added: kClassName and bind belong to the derived buttons. The
    // same holds for IndicatorSwitch below.
    r.add<moveleft>();
    r.add<moveright>();
    r.add<rightsteering>();
    r.add<steeringback>();
    r.add<leftindicator>();
    r.add<rightindicator>();
    r.add<slider>();
    r.add<Main_Object>();
    r.add<RotateWheels>();
}

}  // namespace bv
