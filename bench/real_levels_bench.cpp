// Real levels, measured the way the tools and a player meet them.
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "bench/BenchRegistry.h"
#include "core/PlayerController1New.h"
#include "core/Vocabulary.h"
#include "engine/AssetCache.h"
#include "engine/Game.h"
#include "engine/InputScript.h"

namespace pf {
namespace {

using Clock = std::chrono::steady_clock;

std::string assets() {
    return PINFALL_DEFAULT_ASSETS;
}

InputScript solutionOf(const std::string& level) {
    return InputScript::load(assets() + "/solutions/" + level + ".txt");
}

GameObject* waitingBall(Game& g) {
    for (GameObject* o : g.findAllWithTag(vocab::kPlayer))
        if (auto* pc = o->getComponent<PlayerController1New>();
            pc && pc->started() && !pc->freeBallCheck && o->layer() == 0)
            return o;
    return nullptr;
}

// The solver's path: a fresh game, the level's first shot, watched until the level ends or the next
// ball waits. Returns the frames played.
long playShot(const GameOptions& options, const std::string& level, const InputScript& script) {
    Game g(benchRegistry(), options);
    g.setErrorSink([](const std::string&) {});
    startGame(g, level);
    InputScriptPlayer player(script);
    const double dt = 1.0 / 60.0, watchFrom = script.events().front().time + 0.5, timeout = 14;
    uint64_t shotBall = 0;
    double nextReady = -1;
    long i = 0;
    for (; i < static_cast<long>((watchFrom + timeout) * 60); ++i) {
        player.apply(g, static_cast<double>(i) * dt);
        g.frame(static_cast<float>(dt));
        double t = static_cast<double>(i + 1) * dt;
        if (g.log().contains("YouWin!") || g.log().contains("GameOver")) break;
        if (t < watchFrom) continue;
        if (!shotBall) {
            if (GameObject* b = g.findWithTag(vocab::kPlayer)) shotBall = b->id();
            continue;
        }
        GameObject* b = waitingBall(g);
        if (nextReady < 0 && b && b->id() != shotBall) nextReady = t + 0.5;
        if (nextReady >= 0 && t >= nextReady + 0.1) break;
    }
    return i;
}

void BM_ShotsPerSecond(benchmark::State& state) {
    const std::string level = std::to_string(state.range(0));
    InputScript script = solutionOf(level);
    GameOptions options;
    options.assets = std::make_shared<AssetCache>(benchRegistry(), options.assetsDir);
    playShot(options, level, script); // what every later shot finds read
    long frames = 0;
    auto t0 = Clock::now();
    for (auto _ : state)
        frames = playShot(options, level, script);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["shots_per_s"] = static_cast<double>(state.iterations()) / s;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_ShotsPerSecond)->ArgName("level")->Arg(1)->Arg(8)->Arg(150)->Unit(benchmark::kMillisecond);

// A whole fresh start as the solver makes one: the game, its build list, the menus' single-instance
// objects, the level and its first frame.
void BM_FreshStart(benchmark::State& state) {
    const std::string level = std::to_string(state.range(0));
    GameOptions options;
    options.assets = std::make_shared<AssetCache>(benchRegistry(), options.assetsDir);
    double worst = 0, total = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Game g(benchRegistry(), options);
        g.setErrorSink([](const std::string&) {});
        startGame(g, level);
        g.frame(1.0f / 60.0f);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        total += ms;
        if (state.iterations() > 1) worst = std::max(worst, ms);
    }
    state.counters["fresh_start_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FreshStart)->ArgName("level")->Arg(1)->Arg(150)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pf

BENCHMARK_MAIN();
