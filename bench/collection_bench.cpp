// The collection points in a running frame of the gameplay scene: all 25 point components of the
// eight levels are loaded and level 6's first point is the one open. The active point's request
// poll (the flag down, as in every frame but a press's), the update phase with and without that
// point open (the difference is the poll in place), and the whole engine frame with the scene's
// physics world. The closed points
// never reach their own code: the engine skips them in its update list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/gameplay_fixture.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "game/collection/collection_point.h"
#include "game/game_classes.h"
#include "game/level/level_manager.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The gameplay scene from its file, level 6 started, its steering picked and running.
struct Level6 : bv::bench::GameplayFixture {
    bv::LevelManager* manager = nullptr;
    bv::CollectionPoint* open = nullptr;  // level 6, point 1
    int loadedPoints = 0;
    int runningPoints = 0;

    Level6() : GameplayFixture(/*withPhysics=*/true) {
        loadGameplay(6);
        manager = engine.scene()->find("/gameplay/manager")->getComponent<bv::LevelManager>();
        engine.frame(kDt);
        engine.frame(kDt);
        manager->accelero();
        for (int i = 0; i < 120; ++i) frame();
        for (bv::Component* c : engine.scene()->components())
            if (auto* p = dynamic_cast<bv::CollectionPoint*>(c)) {
                ++loadedPoints;
                if (p->running()) {
                    ++runningPoints;
                    open = p;
                }
            }
        if (!open || open->gameObject()->path() != "/gameplay/levels/level6/p1/trigger") {
            bv::Log::error("level 6's first point is not the open one");
            std::abort();
        }
    }

    void frame() {
        if (manager->timeLeft < 10) manager->timeLeft = 230;
        engine.frame(kDt);
        bv::Log::clear();
    }
    void counters(benchmark::State& state) const {
        state.counters["loaded points"] = loadedPoints;
        state.counters["polling points"] = runningPoints;
    }
};

// The open point's poll as the update phase calls it, with no request up.
void BM_OpenPointPoll(benchmark::State& state) {
    Level6 level;
    bv::CollectionPoint* point = level.open;
    for (auto _ : state) {
        point->update();
        benchmark::ClobberMemory();
    }
    level.counters(state);
}
BENCHMARK(BM_OpenPointPoll);

// The update phase of the whole scene; with range 0 the open point is closed first, so the
// difference between the two is what the open point's poll costs in place.
void BM_UpdatePhase(benchmark::State& state) {
    Level6 level;
    if (state.range(0) == 0) {
        level.open->ownRoot()->setActive(false);
        level.runningPoints = 0;
    }
    bv::Scene& scene = *level.engine.scene();
    for (auto _ : state) {
        level.manager->timeLeft = 230;  // the countdown falls in every update; keep it running
        scene.runUpdates();
        bv::Log::clear();
        benchmark::ClobberMemory();
    }
    level.counters(state);
}
BENCHMARK(BM_UpdatePhase)->ArgName("point_open")->Arg(1)->Arg(0);

// The whole Engine::frame around it, physics world and all.
void BM_GameplayFrame(benchmark::State& state) {
    Level6 level;
    for (auto _ : state) level.frame();
    level.counters(state);
}
BENCHMARK(BM_GameplayFrame);

}  // namespace

BENCHMARK_MAIN();
