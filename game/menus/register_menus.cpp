#include "binding.h"
#include "menus/levelselection.h"
#include "game_classes.h"

namespace bv {

void registerMenuClasses() {
    auto& r = ClassRegistry::instance();
    r.add<levelselection>();
}

}  // namespace bv
