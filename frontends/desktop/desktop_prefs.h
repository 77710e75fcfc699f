#pragma once
// The desktop's own preferences, kept apart from the progress store in a small text file,
// $XDG_CONFIG_HOME/binrovia/desktop.conf (else ~/.config/binrovia/desktop.conf):
//
//   # Binrovia on the desktop
//   window = 1280x720
//   position = 100,80          (or: centered)
//   fullscreen = no            (or: yes)
//   bind throttle = Up W       (keys by name, as the keyboard reports them)
//   bind brake = Down S
//   bind left = Left A
//   bind right = Right D
//   bind pickup = Space
//   bind back = Escape Backspace
//
// Lines may come in any order and any may be left out (its default holds); `#` starts a comment.
// A bad file (an unknown setting, a value out of range, a line without `=`, not a regular file or
// larger than kMaxBytes) gives one line on stderr naming the file, the line and what was wrong,
// and the defaults; such a file is left as it is, never written over.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace bv {

struct DesktopPrefs {
    static constexpr std::uintmax_t kMaxBytes = 64 * 1024;

    int width = 1280;
    int height = 720;
    std::optional<int> x, y;  // none: centred
    bool fullscreen = false;
    std::vector<Input::KeyBinding> bindings = Input().bindings();

    // The file's place; none when neither XDG_CONFIG_HOME nor HOME is set.
    static std::optional<std::filesystem::path> defaultFile();
    // Reads `file`; a missing file is the defaults without a word. `good` is false for a bad file
    // (its message printed).
    static DesktopPrefs load(const std::filesystem::path& file, bool* good = nullptr);
    // Reads `text` as the file `where` names; false with `error` set ("LINE: what") when bad.
    static bool parse(std::string_view text, DesktopPrefs& out, std::string& error);
    std::string text() const;
    // Writes the file (and its folder); false with `error` set when it cannot.
    bool save(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace bv
