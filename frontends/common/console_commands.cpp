// The console's command table: what each line does to the game, between frames.
#include <cmath>
#include <cstdio>
#include <limits>

#include <fmt/format.h>

#include "engine/core/binding.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "frontends/common/console_session.h"
#include "frontends/common/front_end.h"
#include "frontends/common/target_resolver.h"

namespace bv {
namespace {

constexpr long long kMaxFrames = 100'000'000;

void sceneCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 1, 1, "scene NAME");
    std::string error;
    if (!s.engine().loadScene(args[0], error)) throw CommandError(error);
}

void framesCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 1, 1, "frames N");
    s.runFrames(parseWhole(args[0], "the frame count", 0, kMaxFrames));
}

// Whole frames of 1/fps s, as many as come nearest to S (3 s at 60 fps: 180 frames), counted
// rather than summed so that float steps cannot add up to one frame more or less.
void secondsCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 1, 1, "seconds S");
    double seconds = parseNumber(args[0], "the number of seconds");
    if (seconds < 0) throw CommandError(fmt::format("seconds cannot be negative, got {}", args[0]));
    if (seconds * s.fps() > kMaxFrames)
        throw CommandError(fmt::format("{} s is too long a run", args[0]));
    s.runFrames(std::llround(seconds * s.fps()));
}

void setCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 2, 2, "set KEY VALUE");
    auto value = parseWhole(args[1], "the value", std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
    s.prefs().store(args[0], static_cast<std::int32_t>(value));
}

std::string opNames(const ClassInfo& info) {
    std::string out;
    for (auto& op : info.ops()) out += (out.empty() ? "" : ", ") + op.name;
    return out.empty() ? "none" : out;
}

void callCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 2, 3, "call TARGET OP [INT]");
    Component& target = resolveTarget(s.scene(), args[0]);
    const OpInfo* op = target.classInfo().op(args[1]);
    if (!op)
        throw CommandError(fmt::format("{} has no operation \"{}\" (its operations: {})",
                                       target.className(), args[1], opNames(target.classInfo())));
    if (op->takesInt && args.size() < 3)
        throw CommandError(fmt::format("{}.{} takes a whole number: call {} {} N",
                                       target.className(), op->name, args[0], op->name));
    if (!op->takesInt && args.size() == 3)
        throw CommandError(fmt::format("{}.{} takes no argument", target.className(), op->name));
    int arg = 0;
    if (op->takesInt)
        arg = static_cast<int>(parseWhole(args[2], "the argument", std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max()));
    op->call(target, arg);
}

// Why a widget on `object` cannot take the event: absent, on an inactive object, disabled.
template <class Widget>
std::string whyNot(GameObject& object, std::string_view what) {
    auto* widget = object.getComponent<Widget>();
    if (!widget) return fmt::format("{} has no {}", object.path(), what);
    if (!object.activeInHierarchy())
        return fmt::format("the {} on {} is not running: the object is inactive", what,
                           object.path());
    if (!widget->enabled())
        return fmt::format("the {} on {} is not running: it is disabled", what, object.path());
    return fmt::format("the {} on {} is not running", what, object.path());
}

void clickCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 1, 1, "click OBJECT");
    GameObject& object = resolveObject(s.scene(), args[0]);
    if (ui::click(object)) return;
    auto* button = object.getComponent<Button>();
    if (button && button->running() && !button->interactable)
        throw CommandError(
            fmt::format("cannot click: the Button on {} is not interactable", object.path()));
    throw CommandError("cannot click: " + whyNot<Button>(object, "Button"));
}

void toggleCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 2, 2, "toggle OBJECT on|off");
    GameObject& object = resolveObject(s.scene(), args[0]);
    bool on = parseOnOff(args[1], "the toggle's value");
    if (!ui::toggle(object, on))
        throw CommandError("cannot toggle: " + whyNot<Toggle>(object, "Toggle"));
}

void pointerCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 2, 2, "pointer down|up OBJECT");
    if (args[0] != "down" && args[0] != "up")
        throw CommandError(fmt::format("pointer takes down or up, got {}", inQuotes(args[0])));
    GameObject& object = resolveObject(s.scene(), args[1]);
    if (!ui::pointer(object, args[0] == "down"))
        throw CommandError(fmt::format(
            "nothing on {} takes pointer events (no running EventTrigger or pointer handler)",
            object.path()));
}

void keyCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 1, 1, "key NAME");
    s.tapKey(args[0]);
}

void activeCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 2, 2, "active OBJECT yes|no");
    GameObject& object = resolveObject(s.scene(), args[0]);
    object.setActive(parseYesNo(args[1], "the active flag"));
}

// enter/leave OBJECT TAG: a collider tagged TAG touches the trigger on OBJECT.
// enter/leave OBJECT with OTHER: OTHER's collider touches OBJECT, and OBJECT's collider (or one
// carrying OBJECT's tag) touches OTHER, as a physics step reports a contact to both sides.
void contactCommand(ConsoleSession& s, Args args, bool enter, std::string_view usage) {
    requireArgs(args, 2, 3, usage);
    if (args.size() == 3 && args[1] != "with") throw CommandError(fmt::format("usage: {}", usage));
    auto dispatch = enter ? &Engine::dispatchTriggerEnter : &Engine::dispatchTriggerExit;
    GameObject& object = resolveObject(s.scene(), args[0]);
    if (args.size() == 2) {
        dispatch(object, s.scratchCollider(args[1], object));
        return;
    }
    GameObject& other = resolveObject(s.scene(), args[2]);
    const Collider* otherCollider = other.getComponent<Collider>();
    if (!otherCollider) throw CommandError(fmt::format("{} has no Collider", other.path()));
    const Collider* objectCollider = object.getComponent<Collider>();
    if (!objectCollider) objectCollider = &s.scratchCollider(object.tag(), object);
    // Destroys wait for the end of a frame, so both sides outlive the first dispatch.
    dispatch(object, *otherCollider);
    dispatch(other, *objectCollider);
}

void enterCommand(ConsoleSession& s, Args args) {
    contactCommand(s, args, true, "enter OBJECT TAG | enter OBJECT with OTHER");
}

void leaveCommand(ConsoleSession& s, Args args) {
    contactCommand(s, args, false, "leave OBJECT TAG | leave OBJECT with OTHER");
}

// place OBJECT X Y Z | place OBJECT at OTHER [DX DY DZ]: the object's world position, now. A
// body or character mover on it goes along, as the next physics step finds the object moved.
void placeCommand(ConsoleSession& s, Args args) {
    static constexpr std::string_view usage = "place OBJECT X Y Z | place OBJECT at OTHER [DX DY DZ]";
    requireArgs(args, 3, 6, usage);
    GameObject& object = resolveObject(s.scene(), args[0]);
    Vec3 at;
    if (args[1] == "at") {
        if (args.size() != 3 && args.size() != 6) throw CommandError(fmt::format("usage: {}", usage));
        at = resolveObject(s.scene(), args[2]).position();
        if (args.size() == 6)
            at += Vec3(parseNumber(args[3], "DX"), parseNumber(args[4], "DY"),
                       parseNumber(args[5], "DZ"));
    } else {
        if (args.size() != 4) throw CommandError(fmt::format("usage: {}", usage));
        at = Vec3(parseNumber(args[1], "X"), parseNumber(args[2], "Y"), parseNumber(args[3], "Z"));
    }
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z))
        throw CommandError(fmt::format("place needs finite numbers, got {} {} {}", at.x, at.y, at.z));
    object.setPosition(at);
}

void logCommand(ConsoleSession&, Args args) {
    requireArgs(args, 1, 1, "log clear");
    if (args[0] != "clear") throw CommandError("usage: log clear");
    Log::clear();
}

// The window's picture as a PNG. A front end without a window says so and the script goes on,
// so that one script serves the window and the headless runs.
void screenshotCommand(ConsoleSession& s, Args args) {
    requireArgs(args, 1, 1, "screenshot FILE");
    std::string error;
    if (!s.frontEnd().saveScreenshot(args[0], error))
        std::fprintf(s.out(), "%s: screenshot: %s\n", s.where().c_str(), error.c_str());
}

void adsCommand(ConsoleSession&, Args args) {
    requireArgs(args, 1, 1, "ads clear");
    if (args[0] != "clear") throw CommandError("usage: ads clear");
    clearAds();
}

struct Command {
    std::string_view name;
    void (*run)(ConsoleSession&, Args);
};

constexpr Command kCommands[] = {
    {"scene", sceneCommand},   {"frames", framesCommand},   {"seconds", secondsCommand},
    {"set", setCommand},       {"call", callCommand},       {"click", clickCommand},
    {"toggle", toggleCommand}, {"pointer", pointerCommand}, {"key", keyCommand},
    {"active", activeCommand}, {"enter", enterCommand},     {"leave", leaveCommand},
    {"ready", readyCommand},   {"expect", expectCommand},   {"log", logCommand},
    {"ads", adsCommand},       {"dump", dumpCommand},       {"autopilot", autopilotCommand},
    {"place", placeCommand},
    {"window", windowCommand}, {"touch", touchCommand},     {"tap", tapCommand},
    {"focus", focusCommand},
    {"screenshot", screenshotCommand},
};

}  // namespace

void runCommand(ConsoleSession& session, const std::vector<std::string>& words) {
    for (const auto& command : kCommands)
        if (command.name == words[0]) {
            command.run(session, Args(words).subspan(1));
            return;
        }
    std::string names;
    for (const auto& command : kCommands)
        names += (names.empty() ? "" : ", ") + std::string(command.name);
    throw CommandError(fmt::format("unknown command {} (commands: {})", inQuotes(words[0]), names));
}

}  // namespace bv
