#include "binding.h"
#include "game_classes.h"

namespace bv {

void registerControlClasses() {
    [[maybe_unused]] auto& r = ClassRegistry::instance();
}

}  // namespace bv
