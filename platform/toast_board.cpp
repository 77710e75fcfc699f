/*
 * Keeps two lists of toasts behind one mutex: posting appends to both, taking empties only the
 * pending one, and the record grows until it is cleared.
 */
#include "platform/toast_board.h"

#include <mutex>
#include <utility>

namespace bv {
namespace {

struct Board {
    std::mutex mutex;
    std::vector<Toast> pending;
    std::vector<Toast> shown;
};

// Never destroyed: a UI task still running at exit may pin a toast.
Board& board() {
    static auto* b = new Board;
    return *b;
}

}  // namespace

void ToastBoard::post(Toast toast) {
    auto& b = board();
    std::lock_guard lock(b.mutex);
    // The record takes its copy first, because the next line moves the toast's text away.
    b.shown.push_back(toast);
    b.pending.push_back(std::move(toast));
}

std::vector<Toast> ToastBoard::take() {
    auto& b = board();
    std::lock_guard lock(b.mutex);
    return std::exchange(b.pending, {});
}

std::vector<Toast> ToastBoard::shown() {
    auto& b = board();
    std::lock_guard lock(b.mutex);
    return b.shown;
}

void ToastBoard::clear() {
    auto& b = board();
    std::lock_guard lock(b.mutex);
    b.pending.clear();
    b.shown.clear();
}

}  // namespace bv
