#include "frontends/headless/headless_front_end.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "platform/toast_board.h"

namespace bv {

void HeadlessFrontEnd::present(Engine& engine) {
    engine.audio().drain();  // nothing to sound them on
    for (const Toast& toast : ToastBoard::take()) std::printf("toast: %s\n", toast.text.c_str());
}

}  // namespace bv
