#include "binding.h"
#include "game_classes.h"

namespace bv {

void registerAdsClasses() {
    [[maybe_unused]] auto& r = ClassRegistry::instance();
}

}  // namespace bv
