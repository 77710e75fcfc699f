// A whole headless `--autoplay 5` run: from the start-up scene through the menus, the loading
// screens and levels 1 to 5 on the autopilot, on a fresh store in memory, set up as the binrovia
// command line does. "game_s_per_wall_s" is the game seconds played per wall-clock second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/builtin_classes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "frontends/common/autoplay.h"
#include "frontends/headless/headless_front_end.h"
#include "game/game_classes.h"
#include "platform/preferences_store.h"
#include "platform/settings.h"

namespace {

// One run; returns the game seconds it took.
double autoplay(int level, std::FILE* out) {
    bv::PrefsStore store;
    bv::PreferencesStore::use(&store);
    double seconds = 0;
    {
        bv::Engine engine;
        engine.setPrefs(&store);
        engine.setPhysics(std::make_unique<bv::PhysicsWorld>());
        bv::BuildList list;
        std::string error;
        if (!bv::BuildList::load(std::string(BINROVIA_SOURCE_DIR) + "/scenes", list, error)) {
            bv::Log::error(error);
            std::abort();
        }
        engine.setBuildList(std::move(list));
        engine.setSceneReader(&bv::readSceneFile);
        if (!engine.loadScene(0, error)) {
            bv::Log::error(error);
            std::abort();
        }
        bv::HeadlessFrontEnd frontEnd(60);
        if (bv::runAutoplay(engine, {level, &frontEnd, 60, out, {}}) != 0) {
            bv::Log::error("the autoplay run did not win");
            std::abort();
        }
        seconds = engine.time().time;
    }
    bv::PreferencesStore::use(nullptr);
    return seconds;
}

void BM_Autoplay5(benchmark::State& state) {
    bv::registerEngineClasses();
    bv::registerGameClasses();
    bv::Settings::use(bv::Settings::load(std::nullopt));
    std::FILE* sink = std::fopen("/dev/null", "w");
    double game = 0;
    for (auto _ : state) game += autoplay(5, sink);
    std::fclose(sink);
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["game_s_per_wall_s"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Autoplay5)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
