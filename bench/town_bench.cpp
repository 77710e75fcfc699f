// A gameplay frame in the town: the gameplay scene with the town loaded, level 5 running and the
// truck driving its route on the autopilot (its traffic driving and walking too), in the game's
// town of 4 x 4 blocks and in one of 14 x 14 (about ten times the buildings and colliders, the
// same middle), written by the town generator into a copy of the scene folder. Each timed
// iteration is one engine frame (1/60 s) in which the truck moves; the autopilot's own choices
// between frames are not timed. "bullet_us" is the time inside Bullet's step per frame (timed
// from its internal tick callbacks: collision, solver, integration and the raycast vehicle's
// action), "bullet_share" its part of the frame.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/gameplay_fixture.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "frontends/common/autopilot.h"
#include "game/game_classes.h"
#include "game/level/level_manager.h"
#include "game/progress/progress_keys.h"
#include "platform/preferences_store.h"
#include "platform/vehicle_controller.h"
#include "tools/towngen/town_json.h"
#include "tools/towngen/town_plan.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

// Time spent between Bullet's pre-tick and post-tick callbacks.
struct BulletClock {
    Clock::time_point started;
    double seconds = 0;
};
void preTick(btDynamicsWorld* world, btScalar) {
    static_cast<BulletClock*>(world->getWorldUserInfo())->started = Clock::now();
}
void postTick(btDynamicsWorld* world, btScalar) {
    auto* c = static_cast<BulletClock*>(world->getWorldUserInfo());
    c->seconds += std::chrono::duration<double>(Clock::now() - c->started).count();
}

// Level 5 in the gameplay scene, on the autopilot; started again whenever it is won.
struct TownLevel5 : bv::bench::GameplayFixture {
    std::unique_ptr<bv::Autopilot> pilot;
    BulletClock bullet;

    explicit TownLevel5(int blocks) : GameplayFixture(/*withPhysics=*/true) {
        if (blocks != bv::town::kBlocksPerSide) scenes = scenesWithTown(blocks);
        physics->bullet().setInternalTickCallback(&preTick, &bullet, true);
        physics->bullet().setInternalTickCallback(&postTick, &bullet, false);
        start();
    }

    // A copy of the game's scene folder whose town has `blocks` x `blocks` blocks.
    static std::string scenesWithTown(int blocks) {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("binrovia_town" + std::to_string(blocks));
        fs::remove_all(dir);
        fs::copy(fs::path(BINROVIA_SOURCE_DIR) / "scenes", dir, fs::copy_options::recursive);
        std::ofstream(dir / "prefabs" / "town.json", std::ios::binary)
            << bv::town::townJson(bv::town::makeTown({blocks}));
        return dir.string();
    }

    void start() {
        loadGameplay(5);
        pilot = std::make_unique<bv::Autopilot>(nullptr);
    }

    // Frames until one in which the truck drives; returns that frame's time and adds the Bullet
    // time of that frame to `bulletSeconds`.
    double drivingFrame(double& bulletSeconds) {
        while (true) {
            if (pilot->outcome() != bv::Autopilot::Outcome::Playing) start();
            pilot->beforeFrame(engine);
            const bv::VehicleController* truck = bv::VehicleController::current();
            const bool driving = truck && std::abs(truck->speed) > 3 && engine.timeScale() > 0;
            const double bulletBefore = bullet.seconds;
            const auto t0 = Clock::now();
            engine.frame(kDt);
            const double took = std::chrono::duration<double>(Clock::now() - t0).count();
            bv::Log::clear();
            if (driving) {
                bulletSeconds += bullet.seconds - bulletBefore;
                return took;
            }
        }
    }
};

void BM_TownFrameLevel5Driving(benchmark::State& state) {
    TownLevel5 level(static_cast<int>(state.range(0)));
    double bullet = 0, frames = 0, total = 0;
    for (auto _ : state) {
        const double t = level.drivingFrame(bullet);
        state.SetIterationTime(t);
        total += t;
        ++frames;
    }
    state.counters["bullet_us"] = 1e6 * bullet / frames;
    state.counters["bullet_share"] = total > 0 ? bullet / total : 0;
    state.counters["colliders"] = level.physics->objectCount();
}
BENCHMARK(BM_TownFrameLevel5Driving)->ArgName("blocks")->Arg(4)->Arg(14)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
