#pragma once
// Shares one plain-text message, the title, a line feed and a web address (the main menu's share
// link). The desktop front end hands it to the clipboard; every message is recorded. Main thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

class ShareSheet {
  public:
    // Shares `title` + "\n" + `url`: recorded, then given to the clipboard hook if one is set.
    static void share(std::string_view title, std::string_view url);
    // The front end's clipboard; it answers false when it could not take the text. Empty = none.
    static void setClipboard(std::function<bool(std::string_view)> clipboard);
    // Every shared text, oldest first.
    static const std::vector<std::string>& shared();
    // Forgets the shared texts (tests).
    static void clearShared();
};

}  // namespace bv
