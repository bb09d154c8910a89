// What the level flow costs: a frame of the level selection screen (306 buttons reading the saved
// settings) and starting a level the way the game does (the menus' single-instance objects first).
#include <memory>

#include <benchmark/benchmark.h>

#include "app/GameBehaviours.h"
#include "app/Startup.h"
#include "engine/Game.h"

namespace pf {
namespace {

const Registry& benchRegistry() {
    static const Registry r = [] {
        Registry reg;
        registerGameBehaviours(reg);
        return reg;
    }();
    return r;
}

std::unique_ptr<Game> quietGame() {
    auto g = std::make_unique<Game>(benchRegistry());
    g->setErrorSink([](const std::string&) {});
    return g;
}

void BM_LevelSelectionFrame(benchmark::State& state) {
    auto g = quietGame();
    startGame(*g, "LevelSelection");
    g->frame(1.0f / 60.0f);
    for (auto _ : state) {
        g->input().beginFrame();
        g->frame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelSelectionFrame)->Unit(benchmark::kMicrosecond);

void BM_StartALevel(benchmark::State& state) {
    for (auto _ : state) {
        auto g = quietGame();
        startGame(*g, "150");
        g->frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(g->objectCount());
    }
}
BENCHMARK(BM_StartALevel)->Unit(benchmark::kMillisecond);

// The same level without the single-instance objects: what bringing them in adds.
void BM_StartALevelAlone(benchmark::State& state) {
    for (auto _ : state) {
        auto g = quietGame();
        g->loadBuildList();
        g->loadSceneNow("150");
        g->frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(g->objectCount());
    }
}
BENCHMARK(BM_StartALevelAlone)->Unit(benchmark::kMillisecond);

void BM_LevelFrame(benchmark::State& state) {
    auto g = quietGame();
    startGame(*g, "150");
    for (int i = 0; i < 60; ++i) g->frame(1.0f / 60.0f);
    for (auto _ : state) {
        g->input().beginFrame();
        g->frame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pf

BENCHMARK_MAIN();
