#include "binding.h"
#include "game_classes.h"

namespace bv {

void registerCollectionClasses() {
    [[maybe_unused]] auto& r = ClassRegistry::instance();
}

}  // namespace bv
