// Engine core through Engine::frame: the update phase over many trivial components, and delayed
// calls by name with many pending (scheduling and running each should grow with the logarithm of
// the pending count).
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
    static void bind(Binding<Counter>&) {}
    void update() override { ++count; }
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

// Delayed calls as components make them: invoke("tick", seconds) resolves the name and schedules
// the call, and Engine::frame runs those that came due. Each tick schedules its next one, at a
// delay drawn from a fixed sequence spread over a minute, so `n` calls stay pending.
class Ticker : public Component {
public:
    static constexpr const char* kClassName = "BenchTicker";
    static void bind(Binding<Ticker>& b) { b.op("tick", &Ticker::tick); }
    void tick() {
        ++ticks;
        again();
    }
    void again() { invoke("tick", static_cast<float>(spread(rng))); }
    static inline long long ticks = 0;
    static inline std::mt19937_64 rng{7};
    static inline std::uniform_real_distribution<double> spread{0, 60};
};

struct CallScene {
    explicit CallScene(int pending) {
        auto s = std::make_unique<Scene>("bench", 0);
        for (int i = 0; i < 64; ++i) tickers.push_back(s->addRoot("o")->addComponent<Ticker>());
        engine.setScene(std::move(s));
        engine.frame(0);  // start steps
        for (int i = 0; i < pending; ++i) tickers[static_cast<size_t>(i) % tickers.size()]->again();
    }
    Engine engine;
    std::vector<Ticker*> tickers;
};

// Steady state with `n` pending: frames of one second, each running the calls that came due
// (about n / 60) and scheduling as many by name. "per_call" is the frame's time per call run.
void BM_DelayedCallInvokeAndRunInFrame(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    CallScene calls(n);
    for (int i = 0; i < 60; ++i) calls.engine.frame(1);  // every first call has come due once
    const long long before = Ticker::ticks;
    for (auto _ : state) calls.engine.frame(1);
    const auto ran = static_cast<double>(Ticker::ticks - before);
    state.counters["calls_per_frame"] = ran / static_cast<double>(state.iterations());
    state.counters["per_call"] = benchmark::Counter(ran, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pending"] = static_cast<double>(calls.engine.scheduler().pending());
}
BENCHMARK(BM_DelayedCallInvokeAndRunInFrame)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Scheduling `n` calls by name onto an empty scheduler (the heap grows to n).
void BM_DelayedCallInvoke(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    CallScene calls(0);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) calls.tickers[static_cast<size_t>(i) % calls.tickers.size()]->again();
        state.PauseTiming();
        calls.engine.scheduler().clear();
        state.ResumeTiming();
    }
    state.counters["per_call"] = perItem(n);
}
BENCHMARK(BM_DelayedCallInvoke)->Arg(1'000)->Arg(10'000)->Arg(100'000);

}  // namespace
}  // namespace bv

BENCHMARK_MAIN();
