/*
 * Prints each toast taken from the board as one line.
 */
#include "present.h"

#include <cstdio>

#include "toast_board.h"

namespace bv {

void presentFrame() {
    for (const Toast& toast : ToastBoard::take()) std::printf("toast: %s\n", toast.text.c_str());
}

}  // namespace bv
