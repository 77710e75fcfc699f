#include "frontends/headless/headless_front_end.h"

#include <cstdio>

#include "platform/toast_board.h"

namespace bv {

void HeadlessFrontEnd::present(Engine&) {
    for (const Toast& toast : ToastBoard::take()) std::printf("toast: %s\n", toast.text.c_str());
}

}  // namespace bv
