#pragma once
// The Android UI thread of the bridge stand-in: a real thread with a task queue, started by the
// first post and stopped at exit (or by stop()), after the tasks already queued have run.
#include <functional>

namespace bv {

class UiThread {
  public:
    // Queues `task` to run on the UI thread, in posting order; from any thread.
    static void post(std::function<void()> task);
    // Blocks until every task posted so far has run (tests, a front end before it drains toasts).
    // Returns at once when called on the UI thread itself.
    static void waitIdle();
    // Runs the queued tasks, then ends the thread; a later post starts it again. Not from the UI
    // thread itself (reported and ignored).
    static void stop();
    // Whether the caller runs on the UI thread.
    static bool isCurrent();
};

}  // namespace bv
