// The console's pointers: touches and taps at points of the window, picked and captured as the
// desktop front end's mouse and fingers are, the window size the canvas is laid out for, and the
// window losing the focus.
#include <fmt/format.h>

#include "engine/core/engine.h"
#include "frontends/common/console_session.h"
#include "frontends/common/console_values.h"

namespace bv {
namespace {

Vec2 pointArg(Args args, size_t at) {
    return Vec2{static_cast<float>(parseNumber(args[at], "x")),
                static_cast<float>(parseNumber(args[at + 1], "y"))};
}

}  // namespace

void windowCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 2, 2, "window WIDTH HEIGHT");
    const auto w = parseWhole(args[0], "window width", 1, 16384);
    const auto h = parseWhole(args[1], "window height", 1, 16384);
    s.engine().pointers().setWindow(Vec2{static_cast<float>(w), static_cast<float>(h)});
}

void touchCommand(ConsoleSession& s, Args args) {
    static constexpr std::string_view usage = "touch down|move|up ID X Y";
    requireArgs(args, 4, 4, usage);
    const int id = static_cast<int>(parseWhole(args[1], "pointer id", 0, 1000));
    const Vec2 at = pointArg(args, 2);
    UiPointers& pointers = s.engine().pointers();
    if (args[0] == "down")
        pointers.down(id, at);
    else if (args[0] == "move")
        pointers.move(id, at);
    else if (args[0] == "up")
        pointers.up(id, at);
    else
        throw CommandError(fmt::format("touch takes down, move or up, got {}", inQuotes(args[0])));
}

void tapCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 2, 2, "tap X Y");
    const Vec2 at = pointArg(args, 0);
    s.engine().pointers().down(0, at);
    s.engine().pointers().up(0, at);
}

void focusCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 1, 1, "focus lost");
    if (args[0] != "lost") throw CommandError(fmt::format("focus takes lost, got {}", inQuotes(args[0])));
    s.engine().input().loseFocus();
    s.engine().pointers().releaseAll();
}

}  // namespace bv
