#include "ads_script.h"
#include "adsss.h"
#include "binding.h"
#include "game_classes.h"

namespace bv {

void registerAdsClasses() {
    auto& r = ClassRegistry::instance();
    r.add<AdsScript>();
    r.add<adsss>();
}

}  // namespace bv
