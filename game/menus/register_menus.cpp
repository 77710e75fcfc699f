#include "binding.h"
#include "game_classes.h"
#include "menus/blue_animator.h"
#include "menus/free_level_selection.h"
#include "menus/free_mode.h"
#include "menus/free_mode_points.h"
#include "menus/icon_spinner.h"
#include "menus/levelselection.h"
#include "menus/load_handover.h"
#include "menus/main_menu_script.h"
#include "menus/object_switch.h"
#include "menus/reset_map.h"
#include "menus/showcase_mover.h"
#include "menus/start_calls.h"
#include "menus/store_control.h"

namespace bv {

void registerMenuClasses() {
    auto& r = ClassRegistry::instance();
    r.add<levelselection>();
    r.add<StoreControl>();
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
    r.add<LoadHandover>();
    r.add<StartCalls>();
}

}  // namespace bv
