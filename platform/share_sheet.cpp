/*
 * Joins title and address into one text, adds it to a process-wide record, then offers it to the
 * clipboard hook. Recording comes first, so a text the hook refuses still appears in shared().
 */
#include "platform/share_sheet.h"

#include <utility>

#include "engine/core/log.h"

namespace bv {
namespace {

struct ShareState {
    std::function<bool(std::string_view)> clipboard;
    std::vector<std::string> shared;
};

ShareState& state() {
    static ShareState s;
    return s;
}

}  // namespace

void ShareSheet::share(std::string_view title, std::string_view url) {
    auto& s = state();
    std::string text;
    text.append(title).append("\n").append(url);
    s.shared.push_back(text);
    if (s.clipboard && !s.clipboard(text))
        Log::error("share sheet: the clipboard did not take the shared text");
}

void ShareSheet::setClipboard(std::function<bool(std::string_view)> clipboard) {
    state().clipboard = std::move(clipboard);
}

const std::vector<std::string>& ShareSheet::shared() {
    // This is the live record, not a copy: later share() and clearShared() calls change it.
    return state().shared;
}
void ShareSheet::clearShared() {
    state().shared.clear();
}

}  // namespace bv
