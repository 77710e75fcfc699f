// The progress store's costs per frame: reads by constant key and by text on a map of ~100 keys,
// and the end-of-frame commit of 10 changed keys to a real file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"

namespace {
namespace fs = std::filesystem;

std::vector<std::string> keyNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("level" + std::to_string(i) + " is active");
    return names;
}

void fill(bv::PrefsStore& store, const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        store.store(names[i], static_cast<std::int32_t>(i));
}

// A read as the game's components make it: one of a few constant keys, every frame.
void BM_ReadByPrefKey(benchmark::State& state) {
    const auto names = keyNames(100);
    bv::PrefsStore store;
    fill(store, names);
    const bv::PrefKey keys[] = {bv::PrefKey(names[3]), bv::PrefKey(names[41]),
                                bv::PrefKey(names[77]), bv::PrefKey(names[99])};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.read(keys[i++ & 3]));
    }
}
BENCHMARK(BM_ReadByPrefKey);

void BM_ReadByString(benchmark::State& state) {
    const auto names = keyNames(100);
    bv::PrefsStore store;
    fill(store, names);
    const std::string_view keys[] = {names[3], names[41], names[77], names[99]};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.read(keys[i++ & 3]));
    }
}
BENCHMARK(BM_ReadByString);

// A folder of its own, removed afterwards.
struct TempFolder {
    fs::path path;
    TempFolder() {
        char pattern[] = "/tmp/prefs_bench.XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_CommitFrameOf10ChangedKeys(benchmark::State& state) {
    TempFolder folder;
    const auto names = keyNames(100);
    auto store = bv::PrefsStore::open(folder.path / "prefs.sqlite3");
    fill(*store, names);
    store->flush();
    if (!store->persistent()) state.SkipWithError("the store file cannot be written");
    std::int32_t frame = 1000;
    for (auto _ : state) {
        ++frame;
        for (int k = 0; k < 10; ++k) store->store(names[static_cast<std::size_t>(k * 9)], frame);
        store->commitFrame();
    }
}
BENCHMARK(BM_CommitFrameOf10ChangedKeys)->Unit(benchmark::kMicrosecond);

// The pickup button's flush: a commit of one key and a sync to disk.
void BM_FlushOf1ChangedKey(benchmark::State& state) {
    TempFolder folder;
    const auto names = keyNames(100);
    auto store = bv::PrefsStore::open(folder.path / "prefs.sqlite3");
    fill(*store, names);
    store->flush();
    std::int32_t press = 0;
    for (auto _ : state) {
        store->store("pickuptrash", ++press);
        store->flush();
    }
}
BENCHMARK(BM_FlushOf1ChangedKey)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
