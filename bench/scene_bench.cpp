// Loading scenes from their files: the largest scene of the game must load in well under 5 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/builtin_classes.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "game/game_classes.h"

namespace {

const std::filesystem::path kScenes = std::filesystem::path(BINROVIA_SOURCE_DIR) / "scenes";

void setUp() {
    bv::registerEngineClasses();
    bv::registerGameClasses();
    bv::Log::setEcho(false);
}

// Reads the gameplay scene from `file` as the engine does; false, with the benchmark skipped,
// when it does not load.
bool readGameplayFile(benchmark::State& state, const std::filesystem::path& file) {
    std::string error;
    auto scene = bv::readSceneFile(file, "gameplay", 5, error);
    if (!scene) {
        state.SkipWithError(error.c_str());
        return false;
    }
    benchmark::DoNotOptimize(scene);
    return true;
}

void loadScene(benchmark::State& state, const std::string& name) {
    setUp();
    std::ifstream in(kScenes / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    size_t objects = 0;
    for (auto _ : state) {
        std::string error;
        auto scene = bv::readSceneText(s, name, kScenes / "prefabs", name, 0, error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            return;
        }
        objects = scene->objects().size();
        benchmark::DoNotOptimize(scene);
    }
    state.counters["objects"] = static_cast<double>(objects);
}

void BM_LoadGameplayScene(benchmark::State& state) { loadScene(state, "gameplay"); }
BENCHMARK(BM_LoadGameplayScene)->Unit(benchmark::kMillisecond);

// The game's own load of the next level: the scene file by path, as the engine reads it, its
// text and its prefabs already parsed by an earlier load.
void BM_ReloadGameplaySceneFile(benchmark::State& state) {
    setUp();
    for (auto _ : state)
        if (!readGameplayFile(state, kScenes / "gameplay.json")) return;
}
BENCHMARK(BM_ReloadGameplaySceneFile)->Unit(benchmark::kMillisecond);

// The first load in a process, when no prefab has been parsed yet: each iteration reads a fresh
// copy of the scenes folder (copied outside the timing), so the prefab cache never helps.
void BM_LoadGameplaySceneFirstTime(benchmark::State& state) {
    setUp();
    const auto root = std::filesystem::temp_directory_path() / "binrovia_scene_bench";
    int copy = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = root / std::to_string(copy++);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::copy(kScenes, dir, std::filesystem::copy_options::recursive);
        state.ResumeTiming();
        if (!readGameplayFile(state, dir / "gameplay.json")) break;
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadGameplaySceneFirstTime)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_LoadMainMenuScene(benchmark::State& state) { loadScene(state, "Mainmenu"); }
BENCHMARK(BM_LoadMainMenuScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
