#pragma once
// Whether the device would have run dry, told from the times the audio callbacks began and
// ended. The device holds at most two buffers (the one playing and the one queued after it): each
// callback adds one, and the time since the last callback has played out as much. A callback
// that begins after the device played out everything it held is an underrun, and so is one that
// takes longer to mix than a buffer lasts. Audio thread only; the counts are read from any thread.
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
    Clock::duration held_{};  // sound the device still holds as a callback begins
    std::atomic<int> underruns_{0}, callbacks_{0};
    std::atomic<double> longestGapMs_{0}, longestMixMs_{0};
};

}  // namespace bv
