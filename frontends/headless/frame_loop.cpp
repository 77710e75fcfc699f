#include "frontends/headless/frame_loop.h"

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "frontends/common/front_end.h"

namespace bv {

long long runFrameLoop(Engine& engine, FrontEnd& frontEnd, int fps,
                       std::optional<long long> frames, const std::function<bool()>& stop) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    long long count = 0;
    while (!frames || count < *frames) {
        stepFrame(engine, frontEnd);
        ++count;
        if (stop && stop()) break;
        // Frame n is due n/fps s after the start: no drift from rounding each sleep.
        if (!frames)
            std::this_thread::sleep_until(start +
                                          std::chrono::nanoseconds(count * 1'000'000'000LL / fps));
    }
    return count;
}

}  // namespace bv
