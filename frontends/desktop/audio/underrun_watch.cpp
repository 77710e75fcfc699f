#include "frontends/desktop/audio/underrun_watch.h"

#include <algorithm>

namespace bv {
namespace {

double ms(UnderrunWatch::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void raise(std::atomic<double>& most, double value) {
    if (value > most.load(std::memory_order_relaxed)) most.store(value, std::memory_order_relaxed);
}

}  // namespace

void UnderrunWatch::callback(Clock::time_point began, Clock::time_point ended) {
    const Clock::duration capacity = 2 * buffer_;
    bool dry = ended - began > buffer_;
    if (last_ == Clock::time_point{}) {
        held_ = capacity;  // the device starts from a full buffer of silence
    } else {
        const Clock::duration gap = began - last_;
        raise(longestGapMs_, ms(gap));
        dry = dry || gap > held_;
        held_ = std::max(held_ - gap, Clock::duration::zero());
    }
    // A device that is full makes the callback wait; one that runs early fills no further.
    held_ = std::min(held_ + buffer_, capacity);
    last_ = began;
    raise(longestMixMs_, ms(ended - began));
    callbacks_.fetch_add(1, std::memory_order_relaxed);
    if (dry) underruns_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace bv
