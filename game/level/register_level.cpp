#include "binding.h"
#include "game_classes.h"
#include "level_manager.h"
#include "look_at_behaviour.h"
#include "missioncomplete.h"

namespace bv {

void registerLevelClasses() {
    auto& r = ClassRegistry::instance();
    r.add<LevelManager>();
    r.add<missioncomplete>();
    r.add<LookAtBehaviour>();
}

}  // namespace bv
