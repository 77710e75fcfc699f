// Traffic at scale: N traffic cars (built as the town's are), each round its own square of four
// markers well apart from the others, and N pedestrians, each round its own four-point circuit,
// on flat ground with physics. Each car starts at its own place round its square and each walker
// at its own distance from its first point, as a town's are: started all alike they would move in
// step, all reaching a marker or waiting at a point in the same frames, and a run of frames would
// time whichever phase of that one shared cycle it fell on.
// Timed: the game's own work per car and per pedestrian (their update steps, as the frame calls
// them) and the whole frame with Bullet, at N = 100 and 1,000.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench/gameplay_fixture.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "game/progress/progress_keys.h"
#include "game/traffic/waypoints.h"
#include "game/traffic/waypointstraffic.h"
#include "platform/preferences_store.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpacing = 24;  // between neighbouring cars' squares, and walkers' circuits

std::string vec(float x, float y, float z) {
    return fmt::format("[{}, {}, {}]", x, y, z);
}

// The k-th of a sequence spread evenly over [0, 1) however many are taken.
float spread(int k) {
    const double golden = 0.6180339887498949;
    return static_cast<float>(std::fmod(golden * (k + 1), 1.0));
}

// The scene text: N cars on a grid, N pedestrians on a second grid beside it.
std::string trafficScene(int n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float extent = kSpacing * static_cast<float>(side) * 2 + 100;
    std::string objects = fmt::format(
        R"({{"name": "ground", "position": [-50, 0, -50], "components": [{{"class": "Terrain", "width": 2, "length": 2, "spacing": {}, "heights": [0, 0, 0, 0]}}]}},
           {{"name": "switched"}})",
        extent);
    std::string switched;
    for (const char* name : {"car1", "car2", "car3", "car4", "car5", "car7", "car8", "car9", "car10", "car11"})
        switched += fmt::format(", \"{}\": \"/switched\"", name);
    for (int k = 0; k < n; ++k) {
        const float x = kSpacing * static_cast<float>(k % side), z = kSpacing * static_cast<float>(k / side);
        const float c[4][2] = {{x + 8, z}, {x + 8, z + 8}, {x, z + 8}, {x, z}};
        // The car's start: a point of the side that leads to marker `next`, facing along it.
        const float round = 4 * spread(k);
        const int next = static_cast<int>(round);
        const float along = 0.2f + 0.6f * (round - static_cast<float>(next));
        const float* from = c[(next + 3) % 4];
        const float* to = c[next];
        const float carX = from[0] + along * (to[0] - from[0]), carZ = from[1] + along * (to[1] - from[1]);
        const int heading[4] = {90, 0, 270, 180};
        std::string markers, targets;
        for (int m = 0; m < 4; ++m) {
            markers += fmt::format(
                R"({}{{"name": "m{}", "position": {}, "components": [{{"class": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]}}]}})",
                m ? ", " : "", m, vec(c[m][0], 0.65f, c[m][1]));
            targets += fmt::format("{}\"/loop{}/m{}\"", m ? ", " : "", k, m);
        }
        objects += fmt::format(
            R"(, {{"name": "loop{}", "children": [{}]}},
            {{"name": "car{}", "tag": "Traffic", "position": {}, "rotation": [0, {}, 0], "components": [
              {{"class": "BoxCollider", "size": [1.6, 1.2, 3.8]}}, {{"class": "BoxCollider", "isTrigger": true, "center": [0, 0.15, 0], "size": [1.8, 1.4, 4.4]}},
              {{"class": "Rigidbody", "mass": 1000, "drag": 1, "angularDrag": 40, "useGravity": false}},
              {{"class": "waypoints", "speed": 3, "waypoint": {}, "target": [{}], "Wheelmesh": ["/car{}/w0", "/car{}/w1", "/car{}/w2", "/car{}/w3"]{}}}],
             "children": [{{"name": "w0"}}, {{"name": "w1"}}, {{"name": "w2"}}, {{"name": "w3"}}]}})",
            k, markers, k, vec(carX, 0.65f, carZ), heading[next], next, targets, k, k, k, k, switched);
        // The walker starts on the diagonal from its first point, 3.5 to 16.5 units away.
        const float px = x - extent / 2, pz = z;
        const float reach = (3.5f + 13 * spread(k)) / std::sqrt(2.0f);
        objects += fmt::format(
            R"(, {{"name": "circuit{}", "children": [{{"name": "a", "position": {}}}, {{"name": "b", "position": {}}},
                 {{"name": "c", "position": {}}}, {{"name": "d", "position": {}}}]}},
            {{"name": "walker{}", "position": {}, "components": [{{"class": "Animation", "clips": ["Walk", "Idle"]}},
              {{"class": "waypointstraffic", "moveSpeed": 1.4, "starttarget": "/circuit{}/a", "target2": "/circuit{}/b", "target3": "/circuit{}/c", "target4": "/circuit{}/d"}}]}})",
            k, vec(px + 12, 0, pz), vec(px + 12, 0, pz + 12), vec(px, 0, pz + 12), vec(px, 0, pz), k,
            vec(px + 12 - reach, 0, pz + reach), k, k, k, k);
    }
    return R"({"assets": {"clips": [{"name": "Walk", "length": 0.6, "loop": true}, {"name": "Idle", "length": 1, "loop": true}]},
               "objects": [)" +
           objects + "]}";
}

struct Traffic : bv::bench::GameplayFixture {
    std::vector<bv::waypoints*> cars;
    std::vector<bv::waypointstraffic*> walkers;

    explicit Traffic(int n) : GameplayFixture(true) {
        bv::PreferencesStore::store(bv::keys::levels, 5);
        bv::PreferencesStore::store(bv::keys::levelCarsKey[4], 1);
        std::string error;
        auto scene = bv::readSceneText(trafficScene(n), "traffic bench", "", "gameplay", 5, error);
        if (!scene) {
            bv::Log::error(error);
            std::abort();
        }
        engine.setScene(std::move(scene));
        for (bv::Component* c : engine.scene()->components()) {
            if (auto* w = dynamic_cast<bv::waypoints*>(c)) cars.push_back(w);
            if (auto* p = dynamic_cast<bv::waypointstraffic*>(c)) walkers.push_back(p);
        }
        for (int i = 0; i < 300; ++i) engine.frame(kDt);  // every car and walker on its way
    }
    // Where every car, then every walker, is now.
    std::vector<bv::Vec3> positions() const {
        std::vector<bv::Vec3> at;
        for (const bv::waypoints* c : cars) at.push_back(c->gameObject()->position());
        for (const bv::waypointstraffic* w : walkers) at.push_back(w->gameObject()->position());
        return at;
    }
};

void perItem(benchmark::State& state, const char* name, std::size_t items) {
    state.counters[name] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(items),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TrafficFrame(benchmark::State& state) {
    Traffic t(static_cast<int>(state.range(0)));
    const std::vector<bv::Vec3> before = t.positions();
    for (auto _ : state) t.engine.frame(kDt);
    perItem(state, "s/(car+walker)", t.cars.size() + t.walkers.size());
    // The figure is of a living town: every car and walker went some way while timed (in runs of
    // 2 s or more, longer than any walker's wait).
    if (state.iterations() < 120) return;
    const std::vector<bv::Vec3> after = t.positions();
    for (std::size_t i = 0; i < after.size(); ++i)
        if (glm::length(after[i] - before[i]) < 0.01f) {
            state.SkipWithError("a car or walker stood still through the timed frames");
            return;
        }
}
BENCHMARK(BM_TrafficFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The update steps only; a whole frame between them (not timed) lets the cars drive on and the
// walkers' waits run out, as in play.
template <class T>
void ownWork(benchmark::State& state, Traffic& t, const std::vector<T*>& items, const char* name) {
    for (auto _ : state) {
        for (T* item : items) item->update();
        state.PauseTiming();
        t.engine.frame(kDt);
        state.ResumeTiming();
    }
    perItem(state, name, items.size());
}

void BM_CarsOwnWork(benchmark::State& state) {
    Traffic t(static_cast<int>(state.range(0)));
    ownWork(state, t, t.cars, "s/car");
}
BENCHMARK(BM_CarsOwnWork)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PedestriansOwnWork(benchmark::State& state) {
    Traffic t(static_cast<int>(state.range(0)));
    ownWork(state, t, t.walkers, "s/pedestrian");
}
BENCHMARK(BM_PedestriansOwnWork)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
