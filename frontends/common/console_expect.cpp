// The console's expectations: each compares one piece of game state with the script's value and
// counts as passed or failed; a failure says what was expected and what the game had.
#include <cmath>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "engine/animation/animation.h"
#include "engine/core/binding.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "frontends/common/console_session.h"
#include "frontends/common/target_resolver.h"

namespace bv {
namespace {

std::string yesNo(bool b) {
    return b ? "yes" : "no";
}

void expectKey(ConsoleSession& s, Args args) {
    requireArgs(args, 2, 2, "expect key KEY VALUE");
    // The bounds are those of the 32-bit integer that prefs.read returns, so a value no key could
    // hold is a bad argument rather than a failed comparison.
    auto want = parseWhole(args[1], "the value", std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max());
    const PrefsStore& prefs = s.prefs();
    std::int32_t got = prefs.read(args[0]);
    s.check(got == want, fmt::format("key {} = {}", inQuotes(args[0]), want),
            prefs.exists(args[0]) ? std::to_string(got) : "0 (never stored)");
}

// The first ancestor (or the object itself) whose own flag is off, for a "why".
const GameObject* firstInactive(const GameObject& object) {
    // Walks from the object up to the root and keeps overwriting the result, so the inactive
    // object nearest the root wins. With A/B/C where A and B are both off, asking about C gives A.
    // Null means that every flag on the way up is on.
    const GameObject* found = nullptr;
    for (const GameObject* o = &object; o; o = o->parent())
        if (!o->activeSelf()) found = o;
    return found;
}

void expectActive(ConsoleSession& s, Args args) {
    requireArgs(args, 2, 2, "expect active OBJECT yes|no");
    GameObject& object = resolveObject(s.scene(), args[0]);
    bool want = parseYesNo(args[1], "the active state");
    bool got = object.activeInHierarchy();
    std::string gotText = yesNo(got);
    // The reason is added only when the object's own flag is on and it is still inactive in the
    // hierarchy: the cause is then further up, and firstInactive finds its path.
    if (!got && object.activeSelf())
        if (const GameObject* off = firstInactive(object))
            gotText += fmt::format(" ({} is inactive)", off->path());
    s.check(got == want, fmt::format("{} active {}", object.path(), yesNo(want)), gotText);
}

void expectEnabled(ConsoleSession& s, Args args) {
    requireArgs(args, 2, 2, "expect enabled TARGET yes|no");
    Component& target = resolveTarget(s.scene(), args[0]);
    bool want = parseYesNo(args[1], "the enabled flag");
    s.check(target.enabled() == want, fmt::format("{} enabled {}", target.describe(), yesNo(want)),
            yesNo(target.enabled()));
}

void expectText(ConsoleSession& s, Args args) {
    requireArgs(args, 2, 2, "expect text OBJECT TEXT (quote a TEXT with spaces)");
    GameObject& object = resolveObject(s.scene(), args[0]);
    auto* text = object.getComponent<Text>();
    // A missing component is an error in the command, not a failed expectation: it throws before
    // s.check is reached. expectClip and expectColor treat their components the same way.
    if (!text) throw CommandError(fmt::format("{} has no Text", object.path()));
    s.check(text->text == args[1], fmt::format("text {} on {}", inQuotes(args[1]), object.path()),
            inQuotes(text->text));
}

// Reads numbers separated by white space and stops at the first thing that is not one: "1 2 3"
// gives three numbers, "1, 2" only the first, and an empty text none.
std::vector<double> numbersIn(std::string_view text) {
    std::vector<double> out;
    std::istringstream in{std::string(text)};
    double v;
    while (in >> v) out.push_back(v);
    return out;
}

// Whether the field's value matches the script's word; `got` is set to the value as text.
bool fieldMatches(const FieldInfo& field, const Component& c, int index, const std::string& want,
                  std::string& got) {
    // Each branch sets got before it returns, since the caller prints it on a failure. The index
    // is handled first because a list's type would otherwise fall through to the plain text
    // comparison at the end.
    const std::string& type = field.typeName;
    if (index >= 0) {  // an entry of a list of references
        const GameObject* held = field.object(c, index);
        got = held ? held->path() : "none";
        return want == got;
    }
    if (type == "bool") {
        bool w = parseYesNo(want, fmt::format("a value of {} (a bool)", field.name));
        got = field.text(c);
        return field.number(c).value_or(0) == (w ? 1 : 0);
    }
    if (type == "int" || type == "float") {
        double w = parseNumber(want, fmt::format("a value of {} (a number)", field.name));
        got = field.text(c);
        // A missing number becomes NaN, which equals nothing, where a default of 0 could pass for
        // a real zero.
        return nearlyEqual(field.number(c).value_or(std::nan("")), w);
    }
    if (type == "vector" || type == "vector2" || type == "rotation" || type == "colour") {
        got = field.text(c);
        auto w = numbersIn(want), g = numbersIn(got);
        // A wrong count of numbers is a mistake in the script, so it throws and shows the current
        // value as the form to use. It also keeps g[i] in range below, where the loop runs to
        // w.size().
        if (w.size() != g.size())
            throw CommandError(fmt::format("{} is a {} of {} numbers: quote them, \"{}\"",
                                           field.name, type, g.size(), got));
        for (size_t i = 0; i < w.size(); ++i) {
            double d = w[i] - g[i];
            // std::remainder brings the difference into the range -180 to 180: wanting 270 where
            // the field reads -90 gives 360, which becomes 0 and matches.
            if (type == "rotation") d = std::remainder(d, 360.0);  // 0 and 360 are one angle
            if (std::fabs(d) > 1e-4) return false;
        }
        return true;
    }
    if (!type.starts_with("list of ") && isReferenceType(type)) {
        // By the referenced object's path; a component reference also by "path:Class".
        const GameObject* held = field.object(c, -1);
        got = held ? held->path() : "none";
        return want == got || want == field.text(c);
    }
    got = field.text(c);
    return want == got;
}

void expectField(ConsoleSession& s, Args args) {
    requireArgs(args, 3, 3, "expect field TARGET FIELD VALUE");
    Component& target = resolveTarget(s.scene(), args[0]);
    std::string name = args[1];
    int index = -1;
    // Splits an index off the name. For marks[2], open is 5, the digits are the 8 - 5 - 2 = 1
    // character from position 6, and resize(5) leaves "marks". The last character is the closing
    // bracket, so it lies after the opening one and the length cannot go below 0. Without brackets
    // index stays -1, which fieldMatches takes as no index.
    if (auto open = name.find('['); open != std::string::npos && name.back() == ']') {
        index = static_cast<int>(
            parseWhole(std::string_view(name).substr(open + 1, name.size() - open - 2), "the index",
                       0, 1'000'000));
        name.resize(open);
    }
    const FieldInfo* field = target.classInfo().field(name);
    if (!field) {
        std::string names;
        for (auto& f : target.classInfo().fields()) names += (names.empty() ? "" : ", ") + f.name;
        throw CommandError(fmt::format("{} has no field \"{}\" (its fields: {})",
                                       target.className(), name, names.empty() ? "none" : names));
    }
    // fieldMatches reads an indexed entry as an object, so an index on another type is refused
    // here. The check has to follow the lookup because it needs the field's type.
    if (index >= 0 &&
        !(field->typeName.starts_with("list of ") && isReferenceType(field->typeName)))
        throw CommandError(fmt::format("{}[I] needs a list of references; {} is a {}", name, name,
                                       field->typeName));
    std::string got;
    bool ok = fieldMatches(*field, target, index, args[2], got);
    s.check(ok, fmt::format("{}.{} = {}", target.describe(), args[1], args[2]), got);
}

// The word in what serves the usage line, the parse error and the message alike. expectCommand has
// already read got by the time the argument count is checked.
void expectNumber(ConsoleSession& s, Args args, std::string_view what, double got) {
    requireArgs(args, 1, 1, fmt::format("expect {} V", what));
    double want = parseNumber(args[0], what);
    s.check(nearlyEqual(got, want), fmt::format("{} {}", what, numberText(want)), numberText(got));
}

void expectScene(ConsoleSession& s, Args args) {
    requireArgs(args, 1, 1, "expect scene NAME");
    // Takes the engine's pointer, which can be null, so that having no scene is reported as a
    // failed expectation; both uses of name() below are guarded by it.
    const Scene* scene = s.engine().scene();
    std::string got = scene ? inQuotes(scene->name()) : "no scene";
    s.check(scene && scene->name() == args[0], fmt::format("scene {}", inQuotes(args[0])), got);
}

std::string vectorText(Vec3 v) {
    return fmt::format("{} {} {}", numberText(v.x), numberText(v.y), numberText(v.z));
}

void expectPosition(ConsoleSession& s, Args args) {
    requireArgs(args, 4, 5, "expect position OBJECT X Y Z [TOL]");
    GameObject& object = resolveObject(s.scene(), args[0]);
    Vec3 want(parseNumber(args[1], "X"), parseNumber(args[2], "Y"), parseNumber(args[3], "Z"));
    double tolerance = args.size() == 5 ? parseNumber(args[4], "the tolerance") : 0.01;
    Vec3 got = object.position();
    // The tolerance is a straight-line distance, not a limit per axis: being 0.006 off on each of
    // X, Y and Z is about 0.0104 away and fails the default of 0.01.
    double away = glm::length(got - want);
    s.check(
        away <= tolerance,
        fmt::format("{} at {} (within {})", object.path(), vectorText(want), numberText(tolerance)),
        fmt::format("{} ({} away)", vectorText(got), numberText(away)));
}

void expectFacing(ConsoleSession& s, Args args) {
    requireArgs(args, 2, 3, "expect facing OBJECT OTHER [DEG]");
    GameObject& object = resolveObject(s.scene(), args[0]);
    GameObject& other = resolveObject(s.scene(), args[1]);
    double tolerance = args.size() == 3 ? parseNumber(args[2], "the angle") : 1.0;
    const std::string expected = fmt::format("{} facing {} (within {} degrees)", object.path(),
                                             other.path(), numberText(tolerance));
    Vec3 toOther = other.position() - object.position();
    // Two objects at one point give no direction to measure an angle against, so this fails
    // whatever the tolerance.
    if (glm::length(toOther) < 1e-6f) {
        s.check(false, expected, "both at the same point");
        return;
    }
    // The full 3D direction is used, so height counts: for an object looking level, a target one
    // unit ahead and one unit up is 45 degrees off.
    double off = angleDegrees(object.forward(), toOther);
    s.check(off <= tolerance, expected, fmt::format("{} degrees off", numberText(off)));
}

void expectDistance(ConsoleSession& s, Args args) {
    requireArgs(args, 4, 4, "expect distance OBJECT OTHER MIN MAX");
    GameObject& object = resolveObject(s.scene(), args[0]);
    GameObject& other = resolveObject(s.scene(), args[1]);
    double lo = parseNumber(args[2], "MIN"), hi = parseNumber(args[3], "MAX");
    double got = glm::length(object.position() - other.position());
    // Both ends are included; with MIN above MAX nothing can pass.
    s.check(got >= lo && got <= hi,
            fmt::format("{} {} to {} from {}", object.path(), numberText(lo), numberText(hi),
                        other.path()),
            numberText(got));
}

void expectClip(ConsoleSession& s, Args args) {
    requireArgs(args, 2, 2, "expect clip OBJECT NAME|none");
    GameObject& object = resolveObject(s.scene(), args[0]);
    const auto* player = object.getComponent<Animation>();
    if (!player) throw CommandError(fmt::format("{} has no Animation", object.path()));
    // A clip counts only while the player is playing; once stopped, the result is none even if the
    // player still has a current clip.
    const AnimationClip* clip = player->isPlaying() ? player->currentClip() : nullptr;
    std::string got = clip ? inQuotes(clip->name) : "none";
    std::string want = args[1] == "none" ? "none" : inQuotes(args[1]);
    s.check(got == want, fmt::format("{} playing {}", object.path(), want), got);
}

void expectColor(ConsoleSession& s, Args args) {
    requireArgs(args, 5, 5, "expect color OBJECT R G B A");
    GameObject& object = resolveObject(s.scene(), args[0]);
    const auto* image = object.getComponent<Image>();
    if (!image) throw CommandError(fmt::format("{} has no Image", object.path()));
    const double want[4] = {parseNumber(args[1], "R"), parseNumber(args[2], "G"),
                            parseNumber(args[3], "B"), parseNumber(args[4], "A")};
    const Color c = image->color;
    const double got[4] = {c.r, c.g, c.b, c.a};
    bool ok = true;
    // Each channel may be off by just over 1/255, about 0.0039: 0.5 matches a stored 128/255
    // (about 0.502), while 0.51 does not. The extra 1e-6 keeps rounding from failing a difference
    // of exactly 1/255.
    for (int i = 0; i < 4; ++i) ok = ok && std::fabs(got[i] - want[i]) <= 1.0 / 255 + 1e-6;
    s.check(ok,
            fmt::format("image colour {} {} {} {} on {}", numberText(want[0]), numberText(want[1]),
                        numberText(want[2]), numberText(want[3]), object.path()),
            fmt::format("{} {} {} {}", numberText(got[0]), numberText(got[1]), numberText(got[2]),
                        numberText(got[3])));
}

void expectLog(ConsoleSession& s, Args args, bool printed) {
    requireArgs(args, 1, 1,
                printed ? "expect log TEXT (quote a TEXT with spaces)"
                        : "expect nolog TEXT (quote a TEXT with spaces)");
    bool got = Log::printed(args[0]);
    const auto& lines = Log::lines();
    if (printed) {
        // lines.back() is evaluated only when there is a line, because calling it on an empty list
        // is undefined.
        std::string gotText = lines.empty() ? "no lines at all"
                                            : fmt::format("none such among {} lines (the last: {})",
                                                          lines.size(), inQuotes(lines.back()));
        s.check(got, fmt::format("log line {}", inQuotes(args[0])), gotText);
    } else {
        s.check(!got, fmt::format("no log line {}", inQuotes(args[0])), "that line printed");
    }
}

}  // namespace

// Picks the handler by the first word and passes on the rest, so the argument counts in the
// handlers leave that word out: "expect key K 2" reaches expectKey with two arguments. A new kind
// needs both a branch here and its word in usage.
void expectCommand(ConsoleSession& s, Args args) {
    static constexpr std::string_view usage =
        "expect key|active|enabled|text|field|timescale|volume|scene|position|facing|distance|"
        "clip|color|log|nolog|ads ...";
    if (args.empty()) throw CommandError(fmt::format("usage: {}", usage));
    const std::string& what = args[0];
    Args rest = args.subspan(1);
    if (what == "key") return expectKey(s, rest);
    if (what == "active") return expectActive(s, rest);
    if (what == "enabled") return expectEnabled(s, rest);
    if (what == "text") return expectText(s, rest);
    if (what == "field") return expectField(s, rest);
    if (what == "timescale") return expectNumber(s, rest, "timescale", s.engine().timeScale());
    if (what == "volume") return expectNumber(s, rest, "volume", s.engine().volume());
    if (what == "scene") return expectScene(s, rest);
    if (what == "position") return expectPosition(s, rest);
    if (what == "facing") return expectFacing(s, rest);
    if (what == "distance") return expectDistance(s, rest);
    if (what == "clip") return expectClip(s, rest);
    if (what == "color") return expectColor(s, rest);
    if (what == "log") return expectLog(s, rest, true);
    if (what == "nolog") return expectLog(s, rest, false);
    if (what == "ads") return expectAds(s, rest);
    throw CommandError(fmt::format("cannot expect {}: usage: {}", inQuotes(what), usage));
}

}  // namespace bv
