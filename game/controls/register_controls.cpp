#include "engine/core/binding.h"
#include "game/controls/aaa.h"
#include "game/game_classes.h"

namespace bv {

void registerControlClasses() {
    auto& r = ClassRegistry::instance();
    r.add<AAA>();
}

}  // namespace bv
