#include "game_classes.h"

#include "binding.h"

namespace bv {

void registerGameClasses() {}

}  // namespace bv
