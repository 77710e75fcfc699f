// Fuzz target: the console script reader, and the runner on what it accepts: a short script run
// on the console's fixture scenes, on a store in memory, at most a few hundred frames.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "frontends/common/console.h"
#include "frontends/common/console_probe.h"
#include "frontends/common/console_script.h"
#include "frontends/headless/headless_front_end.h"
#include "game/game_classes.h"
#include "platform/preferences_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        bv::registerEngineClasses();
        bv::registerGameClasses();
        bv::registerConsoleClasses();
        bv::Log::setEcho(false);
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bv::ConsoleScript script;
    std::string error;
    const std::filesystem::path fixtures =
        std::filesystem::path(BINROVIA_SOURCE_DIR) / "tests" / "fixtures" / "console";
    if (!bv::parseScript(text, fixtures / "fuzz.cfg", script, error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (script.lines.size() > 40) return 0;  // long scripts only cost time

    bv::PrefsStore store;
    bv::PreferencesStore::use(&store);
    {
        bv::Engine engine;
        engine.setPrefs(&store);
        engine.setPhysics(std::make_unique<bv::PhysicsWorld>());
        bv::BuildList list;
        if (!bv::BuildList::load(fixtures, list, error)) __builtin_trap();
        engine.setBuildList(std::move(list));
        engine.setSceneReader(&bv::readSceneFile);
        if (!engine.loadScene(0, error)) __builtin_trap();
        bv::HeadlessFrontEnd frontEnd(60);
        long long frames = 0;
        bv::Console console(engine, frontEnd, 60, [&] { return ++frames > 300; });
        console.run({script});
    }
    bv::PreferencesStore::use(nullptr);
    bv::Log::clear();
    return 0;
}
