/*
 * Judges each audio callback by its own length and its distance from the previous start, keeping
 * counts and maxima.
 */
#include "frontends/desktop/audio/underrun_watch.h"

namespace bv {
namespace {

double ms(UnderrunWatch::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void raise(std::atomic<double>& most, double value) {
    // Load and store are separate steps, which works because one thread writes.
    if (value > most.load(std::memory_order_relaxed)) most.store(value, std::memory_order_relaxed);
}

}  // namespace

void UnderrunWatch::callback(Clock::time_point began, Clock::time_point ended) {
    bool dry = ended - began > buffer_;
    // The first callback has no earlier start to measure from.
    if (last_ != Clock::time_point{}) {
        const Clock::duration gap = began - last_;
        raise(longestGapMs_, ms(gap));
        dry = dry || gap > 2 * buffer_;
    }
    last_ = began;
    raise(longestMixMs_, ms(ended - began));
    callbacks_.fetch_add(1, std::memory_order_relaxed);
    if (dry) underruns_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace bv
