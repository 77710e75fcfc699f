/*
 * Runs one frame in fixed order: input first, then the engine, then display.
 */
#include "frontends/common/front_end.h"

#include "engine/core/engine.h"

namespace bv {

void stepFrame(Engine& engine, FrontEnd& frontEnd) {
    frontEnd.pollInput(engine);
    engine.frame(frontEnd.frameDelta());
    frontEnd.present(engine);
}

}  // namespace bv
