/*
 * Fans one call out to the six subsystem registration functions, in a fixed order.
 */
#include "game/game_classes.h"

namespace bv {

void registerGameClasses() {
    registerLevelClasses();
    registerCollectionClasses();
    registerMenuClasses();
    registerAdsClasses();
    registerControlClasses();
    registerTrafficClasses();
}

}  // namespace bv
