// The console's dumps: game state printed for a person finding out why a scenario went wrong.
#include <fmt/format.h>

#include "engine/core/binding.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "frontends/common/console_session.h"
#include "frontends/common/target_resolver.h"
#include "frontends/common/ui_listing.h"

namespace bv {
namespace {

void dumpKeys(ConsoleSession& s) {
    auto entries = s.prefs().entries();
    fmt::print(s.out(), "keys ({}):\n", entries.size());
    for (const auto& [key, value] : entries)
        fmt::print(s.out(), "  {} = {}\n", inQuotes(key), value);
}

// Prints depth first: the object, its components, then its children one level deeper. The indent
// is depth * 2 + 2 spaces, so roots start at column 2 and their children at 4. depth must not be
// negative, since it is cast to an unsigned size.
void dumpObject(ConsoleSession& s, const GameObject& o, int depth) {
    std::string indent(static_cast<size_t>(depth) * 2 + 2, ' ');
    std::string flags;
    if (!o.tag().empty()) flags += fmt::format("  tag {}", inQuotes(o.tag()));
    // Only the object's own flag is looked at, so an object that is off because of a parent
    // carries no mark itself.
    if (!o.activeSelf()) flags += "  (inactive)";
    fmt::print(s.out(), "{}{}{}\n", indent, o.path(), flags);
    for (auto& c : o.components()) fmt::print(s.out(), "{}  - {}\n", indent, componentLine(*c));
    for (auto& child : o.children()) dumpObject(s, *child, depth + 1);
}

void dumpScene(ConsoleSession& s) {
    const Scene& scene = s.scene();
    const Time& t = s.engine().time();
    fmt::print(s.out(), "scene {} (position {}), frame {}, game clock {:.3f} s, time scale {}\n",
               inQuotes(scene.name()), scene.buildIndex(), t.frameCount, t.time,
               numberText(t.timeScale));
    for (auto& root : scene.roots()) dumpObject(s, *root, 0);
}

void dumpFields(ConsoleSession& s, const std::string& name) {
    Component& c = resolveTarget(s.scene(), name);
    fmt::print(s.out(), "{}{}:\n", c.describe(), c.enabled() ? "" : " (disabled)");
    // Private fields are listed with the others and marked as such.
    for (const auto& f : c.classInfo().fields())
        fmt::print(s.out(), "  {} ({}{}) = {}\n", f.name, f.typeName,
                   f.access == Access::Private ? ", private" : "", f.text(c));
    for (const auto& op : c.classInfo().ops())
        fmt::print(s.out(), "  operation {}{}\n", op.name, op.takesInt ? " INT" : "");
}

void dumpLog(ConsoleSession& s) {
    const auto& lines = Log::lines();
    fmt::print(s.out(), "log ({} lines since the start or the last \"log clear\"):\n",
               lines.size());
    // Numbers count from 1 and are padded to four columns; a longer number widens its line rather
    // than being cut.
    for (size_t i = 0; i < lines.size(); ++i) fmt::print(s.out(), "  {:>4}  {}\n", i + 1, lines[i]);
}

}  // namespace

void dumpCommand(ConsoleSession& s, Args args) {
    static constexpr std::string_view usage = "dump keys|scene|ui|log|ads, or dump fields TARGET";
    if (args.empty()) throw CommandError(fmt::format("usage: {}", usage));
    const std::string& what = args[0];
    // The count includes the kind of dump itself, so "fields" allows two words. A bare "fields"
    // still passes here, and the size test in its branch below sends it to the usage error.
    requireArgs(args, 1, what == "fields" ? 2 : 1, usage);
    // Empties stdout's buffer first, so that text already printed there is written before the dump
    // when s.out() is a different stream.
    std::fflush(stdout);
    if (what == "keys")
        dumpKeys(s);
    else if (what == "scene")
        dumpScene(s);
    else if (what == "ui")
        fmt::print(s.out(), "{}", uiListing(s.scene(), s.engine().pointers().layout()));
    else if (what == "log")
        dumpLog(s);
    else if (what == "ads")
        dumpAds(s);
    else if (what == "fields" && args.size() == 2)
        dumpFields(s, args[1]);
    else
        throw CommandError(fmt::format("usage: {}", usage));
    std::fflush(s.out());
}

}  // namespace bv
