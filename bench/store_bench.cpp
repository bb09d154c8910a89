// What saving costs the frame that saves: one key, the two keys of a level win, unlock-all, and the
// 306 reads a level selection frame makes. A file store in a private folder, as the game uses it;
// the log's checkpoints run on their own thread meanwhile.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/SettingsStore.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

struct StoreFolder {
    fs::path path;
    StoreFolder() {
        std::string tmpl = (fs::temp_directory_path() / "pinfall-bench-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~StoreFolder() { fs::remove_all(path); }
    [[nodiscard]] std::string store() const { return (path / "settings.db").string(); }
};

// Times each iteration's writes and reports their 99th percentile in milliseconds.
template <class Write> void timeWrites(benchmark::State& state, Write&& write) {
    StoreFolder dir;
    SettingsStore store(dir.store());
    std::vector<double> ms;
    ms.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        write(store, i++);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["write_p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["write_max_ms"] = ms.back();
    state.counters["unsaved"] = store.unsavedChanges();
}

void BM_StoreWriteOneKey(benchmark::State& state) {
    timeWrites(state, [](SettingsStore& s, int i) { s.setInt("AdOnFail", i % 3 == 2 ? 0 : i % 3 + 1); });
}
BENCHMARK(BM_StoreWriteOneKey)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// What a win writes: the balls left at the clear, then the level as passed.
void BM_StoreWriteLevelWin(benchmark::State& state) {
    timeWrites(state, [](SettingsStore& s, int i) {
        s.setInt("Stars", 1 + i % 3);
        s.setInt(std::to_string(1 + i % 306), 1 + i / 306 % 2);
    });
}
BENCHMARK(BM_StoreWriteLevelWin)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_StoreUnlockAll(benchmark::State& state) {
    timeWrites(state, [](SettingsStore& s, int i) {
        auto batch = s.batch();
        for (int k = 0; k < 306; ++k)
            s.setInt(std::to_string(k), 1 + i % 2);
    });
}
BENCHMARK(BM_StoreUnlockAll)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The reads of one level selection frame: one per button.
void BM_StoreSelectionReads(benchmark::State& state) {
    StoreFolder dir;
    SettingsStore store(dir.store());
    for (int k = 0; k < 150; ++k)
        store.setInt(std::to_string(k), 1);
    std::vector<std::string> keys;
    for (int k = 0; k < 306; ++k)
        keys.push_back(std::to_string(k));
    for (auto _ : state) {
        int open = 0;
        for (auto& k : keys)
            open += store.getInt(k) == 1;
        benchmark::DoNotOptimize(open);
    }
    state.counters["reads_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StoreSelectionReads)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pf

BENCHMARK_MAIN();
