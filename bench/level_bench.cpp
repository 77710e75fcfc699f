// One frame of the gameplay scene with level 5 set up and running, with its physics world: the
// level play's own work (the counter, the countdown text, the time-out test, the Back-key poll
// and the direction pointer), and the whole Engine::frame around it; and the frame with the town
// alive (level 5's cars on their loops, the pedestrians and the dump-yard workers, the truck
// driving to and fro). A replaced global operator new counts heap allocations;
// once running, a frame must make none (the "allocs/frame" counter, an error when not 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/gameplay_fixture.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "game/game_classes.h"
#include "game/level/level_manager.h"
#include "game/level/look_at_behaviour.h"
#include "game/level/missioncomplete.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"
#include "platform/vehicle_controller.h"

namespace {
std::atomic<long long> gAllocations{0};

void* allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void release(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The gameplay scene from its file, level 5 started and its steering picked.
struct Level5 : bv::bench::GameplayFixture {
    bv::LevelManager* manager = nullptr;
    bv::missioncomplete* outcome = nullptr;
    bv::LookAtBehaviour* pointer = nullptr;

    Level5() : GameplayFixture(/*withPhysics=*/true) {
        loadGameplay(5);
        bv::GameObject* holder = engine.scene()->find("/gameplay/manager");
        manager = holder->getComponent<bv::LevelManager>();
        outcome = holder->getComponent<bv::missioncomplete>();
        pointer = engine.scene()->find("/gameplay/truck/pointer")->getComponent<bv::LookAtBehaviour>();
        engine.frame(kDt);
        engine.frame(kDt);
        manager->steering();
        for (int i = 0; i < 120; ++i) frame();  // past every first-time allocation
    }

    // One frame; the countdown is topped up long before it runs out, so every frame is a
    // running one. The debug log keeps its capacity across clears.
    void frame() {
        if (manager->timeLeft < 10) manager->timeLeft = 250;
        engine.frame(kDt);
        bv::Log::clear();
    }
    // The level play's own per-frame steps, as the update phase calls them.
    void ownWork() {
        if (manager->timeLeft < 10) manager->timeLeft = 250;
        manager->update();
        outcome->update();
        pointer->update();
        bv::Log::clear();
    }
};

// Level 5 with physics and its traffic running ("level5 cars" set, as level selection leaves
// it), the truck driving up and down the middle street.
struct Level5Alive : bv::bench::GameplayFixture {
    bv::LevelManager* manager = nullptr;
    bv::VehicleController* truck = nullptr;
    bool forward = true;

    Level5Alive() : GameplayFixture(true) {
        bv::PreferencesStore::store(bv::keys::levelCarsKey[4], 1);
        loadGameplay(5);
        manager = engine.scene()->find("/gameplay/manager")->getComponent<bv::LevelManager>();
        truck = engine.scene()->find("/gameplay/truck")->getComponent<bv::VehicleController>();
        engine.frame(kDt);
        engine.frame(kDt);
        manager->steering();
        for (int i = 0; i < 1200; ++i) frame();  // 20 s: past every first-time allocation
    }
    void frame() {
        if (manager->timeLeft < 10) manager->timeLeft = 250;
        const float z = truck->gameObject()->position().z;
        if (forward && z > 40) forward = false;
        if (!forward && z < -80) forward = true;
        truck->reverse = !forward;
        truck->throttle = 0.6f;
        truck->brake = 0;
        engine.frame(kDt);
        bv::Log::clear();
    }
};

template <class Level, class Step>
void measure(benchmark::State& state, Level& level, Step step) {
    {
        const long long probeBefore = gAllocations.load();
        std::string probe(64, 'x');  // beyond the small-string buffer: one allocation
        benchmark::DoNotOptimize(probe.data());
        if (gAllocations.load() == probeBefore) {
            state.SkipWithError("the allocation counter is not in use");
            return;
        }
    }
    const long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        step(level);
        ++frames;
    }
    const double allocs = static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
    state.counters["allocs/frame"] = allocs;
    if (allocs != 0) state.SkipWithError("a running frame allocated on the heap");
}

void BM_Level5OwnWork(benchmark::State& state) {
    Level5 level;
    measure(state, level, [](Level5& l) { l.ownWork(); });
}
BENCHMARK(BM_Level5OwnWork);

void BM_Level5EngineFrame(benchmark::State& state) {
    Level5 level;
    measure(state, level, [](Level5& l) { l.frame(); });
}
BENCHMARK(BM_Level5EngineFrame);

void BM_Level5TownAliveFrame(benchmark::State& state) {
    Level5Alive level;
    measure(state, level, [](Level5Alive& l) { l.frame(); });
}
BENCHMARK(BM_Level5TownAliveFrame);

}  // namespace

BENCHMARK_MAIN();
