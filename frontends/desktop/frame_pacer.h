#pragma once
// When the window's next frame may start, where no vsync waits for the display: frames are due one
// display period apart on the wall clock. A frame that ran past its slot lets the next start at
// once and the one after make up for it, so that an odd long frame keeps the average rate; once a
// whole period behind, the debt is let go and the count starts afresh from now.
#include <chrono>

namespace bv {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    // A frame ended at `now`: the time the next one is due, `now` itself when it is late.
    Clock::time_point next(Clock::time_point now, Clock::duration period);
    // The display waited (vsync): the count starts again at the next unwaited frame.
    void reset() { due_ = {}; }

  private:
    Clock::time_point due_{};
};

}  // namespace bv
