#pragma once
// The toasts shown through the Android bridge. A toast's show (on the UI thread) pins it here; the
// front end takes them on its main thread and draws them. Every toast is also kept for the record.
// Safe from any thread.
#include <string>
#include <vector>

namespace bv {

struct Toast {
    std::string text;
    int duration = 0;  // the toast class's LENGTH_SHORT (0) or LENGTH_LONG (1)
    bool operator==(const Toast&) const = default;
};

class ToastBoard {
  public:
    // Pins a toast (the emulated toast's show).
    static void post(Toast toast);
    // The toasts pinned since the last take, oldest first (the front end, each frame).
    static std::vector<Toast> take();
    // Every toast pinned since the start or the last clear(), taken or not.
    static std::vector<Toast> shown();
    // Forgets everything (tests).
    static void clear();
};

}  // namespace bv
