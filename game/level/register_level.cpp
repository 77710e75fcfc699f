#include "engine/core/binding.h"
#include "game/game_classes.h"
#include "game/level/level_manager.h"
#include "game/level/loadingbar.h"
#include "game/level/look_at_behaviour.h"
#include "game/level/missioncomplete.h"
#include "platform/vehicle_controller.h"
#include "platform/vehicle_widgets.h"

namespace bv {

void registerLevelClasses() {
    auto& r = ClassRegistry::instance();
    r.add<LevelManager>();
    r.add<missioncomplete>();
    r.add<LookAtBehaviour>();
    r.add<loadingbar>();
    r.add<VehicleController>();  // the truck of the gameplay scene
    r.add<VehicleButton>();      // its pedals and arrows
    r.add<VehicleWheel>();       // its steering wheel
    r.add<VehicleSteeringWidgets>();
}

}  // namespace bv
