/*
 * Adds the two ad start-up components to the shared class registry.
 */
#include "engine/core/binding.h"
#include "game/ads/ads_script.h"
#include "game/ads/adsss.h"
#include "game/game_classes.h"

namespace bv {

void registerAdsClasses() {
    auto& r = ClassRegistry::instance();
    r.add<AdsScript>();
    r.add<adsss>();
}

}  // namespace bv
