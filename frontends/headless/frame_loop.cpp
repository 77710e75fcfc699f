#include "frame_loop.h"

#include <chrono>
#include <thread>

#include "engine.h"
#include "present.h"

namespace bv {

long long runFrameLoop(Engine& engine, int fps, std::optional<long long> frames,
                       const std::function<bool()>& stop) {
    using Clock = std::chrono::steady_clock;
    const float delta = 1.0f / static_cast<float>(fps);
    const auto start = Clock::now();
    long long count = 0;
    while (!frames || count < *frames) {
        engine.frame(delta);
        presentFrame();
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
