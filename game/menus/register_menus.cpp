/*
 * Adds the component classes of the menu screens to the shared class registry, one add call for
 * each concrete type.
 */
#include "engine/core/binding.h"
#include "game/game_classes.h"
#include "game/menus/blue_animator.h"
#include "game/menus/free_level_selection.h"
#include "game/menus/free_mode.h"
#include "game/menus/free_mode_points.h"
#include "game/menus/icon_spinner.h"
#include "game/menus/levelselection.h"
#include "game/menus/load_handover.h"
#include "game/menus/main_menu_script.h"
#include "game/menus/object_switch.h"
#include "game/menus/reset_map.h"
#include "game/menus/showcase_mover.h"
#include "game/menus/start_calls.h"
#include "game/menus/store_control.h"

namespace bv {

void registerMenuClasses() {
    auto& r = ClassRegistry::instance();
    r.add<levelselection>();
    r.add<StoreControl>();
    // The two showcase classes are added separately; their base ShowcaseMover is not, because it
    // has no kClassName or bind of its own.
    r.add<movetowards>();
    r.add<movetowards2>();
    r.add<blueanimator>();
    r.add<MainMenuScript>();
    r.add<setting>();
    r.add<more>();
    r.add<freemode>();
    r.add<freemodepoints>();
    r.add<freelevelselection>();
    r.add<resetmap>();
    // Scene helpers of the menu screens.
    r.add<ObjectSwitch>();
    // A new menu component needs its header included above and its own add call in this function.
    r.add<LoadHandover>();
    r.add<StartCalls>();
}

}  // namespace bv
