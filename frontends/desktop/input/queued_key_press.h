#pragma once
// A key press put into SDL's event queue from a thread of its own, after a delay: it reaches the
// game the way a person's press does, at a moment the frame loop does not choose, and carries the
// queue's time stamp. One press at a time; a new one waits for the last to go in.
#include <SDL.h>

#include <chrono>
#include <thread>

namespace bv {

class QueuedKeyPress {
  public:
    QueuedKeyPress() = default;
    ~QueuedKeyPress();
    QueuedKeyPress(const QueuedKeyPress&) = delete;
    QueuedKeyPress& operator=(const QueuedKeyPress&) = delete;

    // The key goes down and up `after` from now.
    void press(SDL_Keycode key, std::chrono::microseconds after);

  private:
    std::thread thread_;
};

}  // namespace bv
