/*
 * Moves one due time forward by a period per call and returns when to start.
 */
#include "frontends/desktop/frame_pacer.h"

namespace bv {

FramePacer::Clock::time_point FramePacer::next(Clock::time_point now, Clock::duration period) {
    if (due_ == Clock::time_point{}) due_ = now;
    due_ += period;
    if (now < due_) return due_;
    // With a 16 ms period and 116 due, ending at 120 keeps 116, so 132 comes next.
    if (now > due_ + period) due_ = now;
    return now;
}

}  // namespace bv
