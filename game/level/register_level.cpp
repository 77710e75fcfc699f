#include "binding.h"
#include "game_classes.h"
#include "level_manager.h"
#include "loadingbar.h"
#include "look_at_behaviour.h"
#include "missioncomplete.h"
#include "vehicle_controller.h"

namespace bv {

void registerLevelClasses() {
    auto& r = ClassRegistry::instance();
    r.add<LevelManager>();
    r.add<missioncomplete>();
    r.add<LookAtBehaviour>();
    r.add<loadingbar>();
    r.add<VehicleController>();  // the truck of the gameplay scene
}

}  // namespace bv
