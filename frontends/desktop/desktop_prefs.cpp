/*
 * Turns the desktop preferences into text and back. Reading goes from load, which checks the file
 * and takes in its whole text, to parse, which builds a fresh DesktopPrefs line by line and hands
 * it out only when no line was bad. Writing goes from text to save, which puts the result on disk
 * through a second file. Both directions share kBindNames, so a binding whose action and value
 * match no row there is not written.
 */
#include "frontends/desktop/desktop_prefs.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "platform/settings.h"

namespace bv {
namespace fs = std::filesystem;
namespace {

// The names a binding line gives its action, with the value the key adds to the axis.
struct BindName {
    std::string_view name;
    Action action;
    float value;
};
// left and right share Action::Steer and differ only in value, so a row is identified by action
// and value together, never by the action alone.
constexpr BindName kBindNames[] = {
    {"throttle", Action::Throttle, 1}, {"brake", Action::Brake, 1},   {"left", Action::Steer, -1},
    {"right", Action::Steer, 1},       {"pickup", Action::Pickup, 1}, {"back", Action::Back, 1},
};

// Dropping \r lets files with Windows line ends parse. An all-blank view gives an empty one, so
// the second search below always finds a character.
std::string_view trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole view must be one number: "12a" stops short of the end and fails. `out` may already be
// overwritten when the range check fails, so callers must not use it after false.
bool number(std::string_view s, int lo, int hi, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

// "AxB" or "A,B" into two numbers within their ranges.
bool pair(std::string_view s, char sep, int lo, int hi, int& a, int& b) {
    // Splits at the first separator: "1280 x 720" gives 1280 and 720 after trimming, while "1x2x3"
    // fails because "2x3" is not one number.
    const auto at = s.find(sep);
    return at != std::string_view::npos && number(trim(s.substr(0, at)), lo, hi, a) &&
           number(trim(s.substr(at + 1)), lo, hi, b);
}

// Printable and without spaces, so that no key name can break a line of the file.
bool keyName(std::string_view k) {
    if (k.empty() || k.size() > 32) return false;
    // The cast keeps bytes above 127, as in UTF-8 names, from counting as negative and so as
    // control characters where char is signed.
    for (char c : k)
        if (static_cast<unsigned char>(c) <= ' ' || c == 127) return false;
    return true;
}

}  // namespace

std::optional<fs::path> DesktopPrefs::defaultFile() {
    // Beside the settings file, in the game's own configuration folder.
    const std::optional<fs::path> settings = Settings::defaultUserFile();
    if (!settings) return std::nullopt;
    return settings->parent_path() / "desktop.conf";
}

bool DesktopPrefs::parse(std::string_view text, DesktopPrefs& out, std::string& error) {
    DesktopPrefs p;
    std::vector<Input::KeyBinding> rebound;  // the actions the file binds replace their defaults
    // Parallel to boundSides: entry i of both describes one bind line.
    std::vector<Action> boundActions;
    std::vector<float> boundSides;
    int line = 0;
    // The last line needs no newline: its end is clamped to the text's size, which puts start one
    // past it and ends the loop.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so that the number in an error
        // matches the file.
        ++line;
        if (const auto hash = raw.find('#'); hash != std::string_view::npos)
            raw = raw.substr(0, hash);
        const std::string_view l = trim(raw);
        if (l.empty()) continue;
        const auto eq = l.find('=');
        if (eq == std::string_view::npos) {
            error = fmt::format("{}: expected \"setting = value\"", line);
            return false;
        }
        const std::string_view key = trim(l.substr(0, eq)), value = trim(l.substr(eq + 1));
        if (key == "window") {
            if (!pair(value, 'x', 240, 16384, p.width, p.height)) {
                error = fmt::format("{}: window wants WIDTHxHEIGHT from 240 to 16384", line);
                return false;
            }
        } else if (key == "position") {
            int x = 0, y = 0;
            if (value == "centered") {
                p.x.reset(), p.y.reset();
            } else if (pair(value, ',', -32768, 32767, x, y)) {
                p.x = x, p.y = y;
            } else {
                error = fmt::format("{}: position wants X,Y or \"centered\"", line);
                return false;
            }
        } else if (key == "fullscreen") {
            if (value != "yes" && value != "no") {
                error = fmt::format("{}: fullscreen wants yes or no", line);
                return false;
            }
            p.fullscreen = value == "yes";
        } else if (key.starts_with("bind ")) {
            const std::string_view name = trim(key.substr(5));
            const BindName* bind = nullptr;
            for (const BindName& b : kBindNames)
                if (b.name == name) bind = &b;
            if (!bind) {
                error = fmt::format(
                    "{}: no action {:?} to bind (throttle, brake, left, right, "
                    "pickup, back)",
                    line, name);
                return false;
            }
            const std::vector<std::string> keys = words(value);
            if (keys.empty() || keys.size() > 8) {
                error = fmt::format("{}: bind {} wants one to eight key names", line, name);
                return false;
            }
            for (const std::string& k : keys) {
                if (!keyName(k)) {
                    error = fmt::format("{}: bind {}: {:?} is no key name", line, name, k);
                    return false;
                }
                // "bind left = Left A" adds two bindings, both Steer with -1. A second line for
                // the same action adds its keys to these.
                rebound.push_back({k, bind->action, bind->value});
            }
            boundActions.push_back(bind->action);
            boundSides.push_back(bind->value);
        } else {
            error = fmt::format("{}: unknown setting {:?}", line, key);
            return false;
        }
    }
    // Defaults go only where action and side both match a bind line: rebinding left keeps the
    // default keys for right. The exact float comparison suits the plain 1 and -1 from the table.
    if (!rebound.empty()) {
        std::vector<Input::KeyBinding> kept;
        for (const auto& b : p.bindings) {
            bool replaced = false;
            for (size_t i = 0; i < boundActions.size(); ++i)
                replaced |= b.action == boundActions[i] && b.value == boundSides[i];
            if (!replaced) kept.push_back(b);
        }
        kept.insert(kept.end(), rebound.begin(), rebound.end());
        p.bindings = std::move(kept);
    }
    // The only write to `out`, so a failed parse leaves the caller's value untouched.
    out = std::move(p);
    return true;
}

DesktopPrefs DesktopPrefs::load(const fs::path& file, bool* good) {
    if (good) *good = true;
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    // Shared way out for a bad file: clearing `good` is what tells the preferences layer not to
    // save over it.
    auto bad = [&](const std::string& what) {
        Log::error(
            fmt::format("desktop preferences: {}: {}; using the defaults", file.string(), what));
        if (good) *good = false;
        return DesktopPrefs{};
    };
    if (!fs::is_regular_file(file, ec)) return bad("not a regular file");
    const auto size = fs::file_size(file, ec);
    // Checked before reading, so an oversized file is never pulled into memory.
    if (ec || size > kMaxBytes) return bad(fmt::format("larger than {} bytes", kMaxBytes));
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return bad("cannot be read");
    DesktopPrefs p;
    std::string error;
    if (!parse(text, p, error)) return bad("line " + error);
    return p;
}

std::string DesktopPrefs::text() const {
    std::string s = "# Binrovia on the desktop: the window and the keys.\n";
    s += fmt::format("window = {}x{}\n", width, height);
    s += x && y ? fmt::format("position = {},{}\n", *x, *y) : "position = centered\n";
    s += fmt::format("fullscreen = {}\n", fullscreen ? "yes" : "no");
    for (const BindName& b : kBindNames) {
        std::string keys;
        for (const auto& k : bindings)
            if (k.action == b.action && k.value == b.value)
                keys += (keys.empty() ? "" : " ") + k.key;
        // An action without keys gets no line, because parse rejects a bind with an empty value.
        if (!keys.empty()) s += fmt::format("bind {} = {}\n", b.name, keys);
    }
    return s;
}

bool DesktopPrefs::save(const fs::path& file, std::string& error) const {
    std::error_code ec;
    // The result is not looked at here: if the folder is missing, opening the file in it fails
    // below and reports that.
    fs::create_directories(file.parent_path(), ec);
    // Written beside and moved over, so a crash never leaves half a file.
    const fs::path temp = file.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text();
        if (!out) {
            error = fmt::format("desktop preferences: cannot write {}", temp.string());
            return false;
        }
    }
    // The block above has ended the stream's life, so it is flushed and closed before the move.
    // The new file lies in the same folder, which keeps the rename within one file system.
    fs::rename(temp, file, ec);
    if (ec) {
        error =
            fmt::format("desktop preferences: cannot write {} ({})", file.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace bv
