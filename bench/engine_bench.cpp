// Engine core: the update phase over many trivial components, and delayed calls with many
// pending (scheduling and running each should grow with the logarithm of the pending count).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scheduler.h"
#include "engine/scene/scene.h"

namespace bv {
namespace {

class Counter : public Component {
public:
    static constexpr const char* kClassName = "BenchCounter";
    static void bind(Binding<Counter>& b) { b.op("tick", &Counter::tick); }
    void update() override { ++count; }
    void tick() { ++count; }
    long count = 0;
};

// Seconds per unit of work, shown as e.g. "2.1n" (ns).
benchmark::Counter perItem(double items) {
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate |
                                         benchmark::Counter::kInvert);
}

// A whole frame of a scene of `n` objects, each with one component whose update increments a
// counter; every other phase has no work, so this is the update phase's cost.
void BM_UpdateTrivialComponents(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Engine engine;
    auto scene = std::make_unique<Scene>("bench", 0);
    std::vector<Counter*> counters;
    for (int i = 0; i < n; ++i) counters.push_back(scene->addRoot("o")->addComponent<Counter>());
    engine.setScene(std::move(scene));
    engine.frame(1 / 60.0f);  // start steps
    for (auto _ : state) engine.frame(1 / 60.0f);
    benchmark::DoNotOptimize(counters.front()->count);
    state.counters["per_component"] = perItem(n);
}
// 10,000 stay in the caches: the frame's own cost per component, apart from memory traffic.
BENCHMARK(BM_UpdateTrivialComponents)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Pending calls on a few components with due times spread over a minute.
struct CallBench {
    explicit CallBench(int components) {
        for (int i = 0; i < components; ++i)
            targets.push_back(scene.addRoot("o")->addComponent<Counter>());
        op = ClassInfo::of<Counter>().op("tick");
    }
    void fill(int n, double from) {
        for (int i = 0; i < n; ++i) schedule(from);
    }
    void schedule(double from) {
        scheduler.schedule(from + spread(rng), targets[next++ % targets.size()], op);
    }
    Scene scene{"bench", 0};
    std::vector<Counter*> targets;
    const OpInfo* op;
    Scheduler scheduler;
    std::mt19937_64 rng{7};
    std::uniform_real_distribution<double> spread{0, 60};
    size_t next = 0;
};

// Steady state: with n pending, schedule one call and run the earliest one.
void BM_DelayedCallScheduleAndRun(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    CallBench b(64);
    b.fill(n, 0);
    for (auto _ : state) {
        double now = b.scheduler.calls().front().due;
        b.scheduler.runDue(now);
        b.schedule(now);
    }
    state.counters["per_call"] = perItem(1);
    state.counters["pending"] = static_cast<double>(b.scheduler.pending());
}
BENCHMARK(BM_DelayedCallScheduleAndRun)->Arg(1'000)->Arg(10'000)->Arg(100'000);

// Scheduling n calls onto an empty scheduler (the heap grows to n).
void BM_DelayedCallSchedule(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    CallBench b(64);
    for (auto _ : state) {
        b.fill(n, 0);
        state.PauseTiming();
        b.scheduler.clear();
        state.ResumeTiming();
    }
    state.counters["per_call"] = perItem(n);
}
BENCHMARK(BM_DelayedCallSchedule)->Arg(1'000)->Arg(10'000)->Arg(100'000);

// Running n pending calls that have all come due (the heap shrinks from n).
void BM_DelayedCallRun(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    CallBench b(64);
    for (auto _ : state) {
        state.PauseTiming();
        b.fill(n, 0);
        state.ResumeTiming();
        b.scheduler.runDue(60);
    }
    state.counters["per_call"] = perItem(n);
}
BENCHMARK(BM_DelayedCallRun)->Arg(1'000)->Arg(10'000)->Arg(100'000);

}  // namespace
}  // namespace bv

BENCHMARK_MAIN();
