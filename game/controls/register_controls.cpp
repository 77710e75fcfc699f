#include "aaa.h"
#include "binding.h"
#include "game_classes.h"

namespace bv {

void registerControlClasses() {
    auto& r = ClassRegistry::instance();
    r.add<AAA>();
}

}  // namespace bv
