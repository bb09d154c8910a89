// The behaviour model's own cost: frames of many behaviours with routines, and scene loads.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "app/GameBehaviours.h"
#include "engine/FieldCodecs.h"
#include "engine/Game.h"

namespace pf {
namespace {

// Does next to nothing in update and in its routine, so the time measured is mostly the engine's
// cost of running them.
class Ticker : public Behaviour {
public:
    float speed = 1;
    int frames = 0;
    void update() override { ++frames; }
    // Never finishes: it sleeps again after each wake, so at 60 frames a second it resumes about
    // every 15 frames and just waits in the others.
    Routine spin() {
        for (;;) co_await wait(0.25f);
    }
};

const Registry& benchRegistry() {
    static const Registry r = [] {
        Registry reg;
        registerGameBehaviours(reg);
        // The name is what the "type" entries of the generated scene refer to, and "speed" is the
        // field they set.
        reg.add<Ticker>("Ticker").field("speed", &Ticker::speed);
        return reg;
    }();
    return r;
}

void BM_FramePerBehaviour(benchmark::State& state) {
    Game g(benchRegistry());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) g.createObject("t").addComponent<Ticker>().spin();
    // One frame outside the timing keeps first-frame work out of the result.
    g.frame(1 / 60.0f);
    for (auto _ : state) g.frame(1 / 60.0f);
    // Rate and invert together give elapsed time divided by iterations × n, the time for one
    // behaviour in one frame.
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerBehaviour)->Arg(1000)->Unit(benchmark::kMicrosecond);

std::string writeBigScene(int objects) {
    auto dir = std::filesystem::temp_directory_path() / "pinfall-bench";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream out(dir / "scenes" / "big.json");
    out << "{\"objects\": [";
    // Lays the objects out in rows of 20: object 45 stands at 5, 2. The comma is written before
    // each object but the first, so the JSON list stays valid.
    for (int i = 0; i < objects; ++i) {
        out << (i ? "," : "") << "{\"id\": \"o" << i << "\", \"name\": \"Obj" << i << "\", \"position\": [" << i % 20
            << ", " << i / 20 << "], \"components\": [{\"type\": \"Ticker\", \"speed\": " << i << "}]}";
    }
    out << "]}";
    return (dir / "scenes" / "big.json").string();
}

void BM_LoadAndInstantiate500(benchmark::State& state) {
    std::string path = writeBigScene(500);
    // Making and destroying the game are kept off the clock; timing is resumed at the end so that
    // the next pass starts with it running.
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Game>(benchRegistry());
        state.ResumeTiming();
        g->loadSceneFileNow(path); // parse, check and build: a fresh game has nothing cached
        benchmark::DoNotOptimize(g->objectCount());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndInstantiate500)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pf

BENCHMARK_MAIN();
