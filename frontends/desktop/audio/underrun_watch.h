#pragma once
// Whether the device would have run dry, told from the times the audio callbacks began and
// ended. The device holds two buffers (the one playing and the one queued after it), and its
// audio thread tops them up as soon as there is room: a callback that begins more than two
// buffers after the last one began found the device played out, and one that takes longer to mix
// than a buffer lasts leaves it short. Each of those is an underrun. (SDL's dummy driver sleeps a
// buffer's length after every callback and never catches up, so only single gaps tell.) Audio
// thread only; the counts are read from any thread.
#include <atomic>
#include <chrono>

namespace bv {

class UnderrunWatch {
  public:
    using Clock = std::chrono::steady_clock;
    explicit UnderrunWatch(Clock::duration buffer) : buffer_(buffer) {}

    // One callback, from `began` to `ended`.
    void callback(Clock::time_point began, Clock::time_point ended);

    int underruns() const { return underruns_.load(std::memory_order_relaxed); }
    int callbacks() const { return callbacks_.load(std::memory_order_relaxed); }
    double longestGapMs() const { return longestGapMs_.load(std::memory_order_relaxed); }
    double longestMixMs() const { return longestMixMs_.load(std::memory_order_relaxed); }

  private:
    const Clock::duration buffer_;
    Clock::time_point last_{};
    std::atomic<int> underruns_{0}, callbacks_{0};
    std::atomic<double> longestGapMs_{0}, longestMixMs_{0};
};

}  // namespace bv
