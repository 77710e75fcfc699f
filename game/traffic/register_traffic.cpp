/*
 * Adds the three traffic components to the shared class registry; a lookup there finds them only
 * after this has run.
 */
#include "engine/core/binding.h"
#include "game/game_classes.h"
#include "game/traffic/way_point.h"
#include "game/traffic/waypoints.h"
#include "game/traffic/waypointstraffic.h"

namespace bv {

void registerTrafficClasses() {
    auto& r = ClassRegistry::instance();
    r.add<waypoints>();
    r.add<waypointstraffic>();
    r.add<WayPoint>();
}

}  // namespace bv
