// Real levels, measured the way the tools and a player meet them. Each figure is a user counter:
// shots_per_s (the solver's path), allocs_per_frame (a counting allocator), frame_ms (the worst frame
// drawn in software at 1080 x 1920; scene_prepare_ms, the pictures made as a scene loads, apart),
// selection_frame_ms, physics_ratio (the engine's physics over
// Box2D's own step), fresh_start_ms. Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for the median and the minimum of five runs.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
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
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"

// Every heap allocation of the program is counted, so a benchmark can tell how many a frame makes. The
// replacements pair malloc with free, which g++ cannot see through once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0};
std::atomic<long> gAllocatedBytes{0};
} // namespace

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gAllocatedBytes.fetch_add(static_cast<long>(n), std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace pf {
namespace {

using Clock = std::chrono::steady_clock;

// This thread's processor time: on a busy machine, wall time also counts the other programs' turns.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// With --benchmark_repetitions, the smallest of the runs beside their mean and median.
void alsoMinimum(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min",
                         [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

std::string assets() {
    return PINFALL_DEFAULT_ASSETS;
}

InputScript solutionOf(std::string level) {
    std::replace(level.begin(), level.end(), ' ', '-');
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
    double c0 = threadMs();
    for (auto _ : state)
        frames = playShot(options, level, script);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["shots_per_s"] = static_cast<double>(state.iterations()) / s;
    // The same over this thread's processor time: what a busy machine leaves of it.
    state.counters["shots_per_cpu_s"] = static_cast<double>(state.iterations()) / ((threadMs() - c0) / 1000);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_ShotsPerSecond)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(8)
    ->Arg(150)
    ->Unit(benchmark::kMillisecond)
    ->Apply(alsoMinimum);

// Aiming: the ball held back in the slingshot with the preview's dots shown, frame after frame.
void BM_AimingFrame(benchmark::State& state) {
    const std::string level = std::to_string(state.range(0));
    GameOptions options;
    Game g(benchRegistry(), options);
    g.setErrorSink([](const std::string&) {});
    startGame(g, level);
    auto frame = [&] {
        g.input().beginFrame();
        g.frame(1.0f / 60.0f);
    };
    GameObject* ball = nullptr;
    for (int i = 0; i < 600 && !ball; ++i) {
        frame();
        ball = waitingBall(g);
    }
    if (!ball) {
        state.SkipWithError("no ball waits in the slingshot");
        return;
    }
    Vec2 from = ball->position().xy();
    g.input().beginFrame();
    g.input().pointerDown(g.worldToScreen(Vec3(from)));
    g.frame(1.0f / 60.0f);
    for (int i = 1; i <= 10; ++i) {
        g.input().beginFrame();
        g.input().pointerMove(g.worldToScreen(Vec3(from + Vec2{-0.1f, -0.12f} * static_cast<float>(i))));
        g.frame(1.0f / 60.0f);
    }
    for (int i = 0; i < 60; ++i)
        frame(); // whatever is made once while aiming
    long allocations = 0, bytes = 0, frames = 0;
    for (auto _ : state) {
        long a0 = gAllocations.load(), b0 = gAllocatedBytes.load();
        frame();
        allocations += gAllocations.load() - a0;
        bytes += gAllocatedBytes.load() - b0;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
    state.counters["still_aiming"] = g.input().pointerHeld() ? 1 : 0;
}
BENCHMARK(BM_AimingFrame)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(8)
    ->Arg(150)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(alsoMinimum);

// A ball-flip level waiting for its tap (its ball on the hands, obstacles in place), frame after frame.
void BM_WaitingFlipFrame(benchmark::State& state) {
    const std::string level = std::to_string(state.range(0));
    Game g(benchRegistry(), GameOptions{});
    g.setErrorSink([](const std::string&) {});
    startGame(g, level);
    auto frame = [&] {
        g.input().beginFrame();
        g.frame(1.0f / 60.0f);
    };
    for (int i = 0; i < 120; ++i)
        frame();
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        long a0 = gAllocations.load();
        frame();
        allocations += gAllocations.load() - a0;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_WaitingFlipFrame)->ArgName("level")->Arg(265)->Unit(benchmark::kMicrosecond)->Apply(alsoMinimum);

// What the engine's physics costs over Box2D's own step, in the same run: poses carried both ways,
// force zones, contacts counted and their notices delivered (handlers included).
Physics2D::Timing physicsOf(const GameOptions& options, const std::string& level) {
    Game g(benchRegistry(), options);
    g.setErrorSink([](const std::string&) {});
    startGame(g, level);
    g.physics().measureTime(true);
    playLevel(g, solutionOf(level), 20);
    return g.physics().timing();
}

void BM_PhysicsRatio(benchmark::State& state) {
    const std::string level = std::to_string(state.range(0));
    GameOptions options;
    options.assets = std::make_shared<AssetCache>(benchRegistry(), options.assetsDir);
    double engine = 0, box2d = 0;
    uint64_t steps = 0;
    for (auto _ : state) {
        Physics2D::Timing t = physicsOf(options, level);
        engine += t.engineSeconds;
        box2d += t.box2dSeconds;
        steps += t.steps;
    }
    state.counters["physics_ratio"] = engine / box2d;
    state.counters["box2d_us_per_step"] = box2d / static_cast<double>(steps) * 1e6;
    state.counters["engine_us_per_step"] = engine / static_cast<double>(steps) * 1e6;
}
BENCHMARK(BM_PhysicsRatio)
    ->ArgName("level")
    ->Arg(8)
    ->Arg(150)
    ->Arg(265)
    ->Unit(benchmark::kMillisecond)
    ->Apply(alsoMinimum);

// The same over every level with a recorded solution: the mean of the levels' ratios.
void BM_PhysicsRatioAllLevels(benchmark::State& state) {
    GameOptions options;
    options.assets = std::make_shared<AssetCache>(benchRegistry(), options.assetsDir);
    std::vector<std::string> levels;
    // A solution file is named after its scene with dashes for spaces ("Level-41" plays "Level 41").
    for (auto& e : std::filesystem::directory_iterator(assets() + "/solutions")) {
        std::string scene = e.path().stem().string();
        std::replace(scene.begin(), scene.end(), '-', ' ');
        levels.push_back(scene);
    }
    double sum = 0, worst = 0;
    size_t n = 0;
    for (auto _ : state) {
        for (const std::string& level : levels) {
            Physics2D::Timing t = physicsOf(options, level);
            double r = t.engineSeconds / t.box2dSeconds;
            sum += r;
            worst = std::max(worst, r);
            ++n;
        }
    }
    state.counters["physics_ratio"] = sum / static_cast<double>(n);
    state.counters["worst_level_ratio"] = worst;
    state.counters["levels"] = static_cast<double>(levels.size());
}
BENCHMARK(BM_PhysicsRatioAllLevels)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(alsoMinimum);

// Drawing in software at 1080 × 1920: the drawer is timed (processor time of the drawing thread, and
// wall time), the rest of the frame is not.
class TimedDrawer final : public FrameDrawer {
  public:
    explicit TimedDrawer(Game& g) : inner_(Renderer::createOffscreen(g)) {}
    void drawFrame(Game& g) override {
        auto t0 = Clock::now();
        double c0 = threadMs();
        inner_->drawFrame(g);
        last = threadMs() - c0;
        lastWall = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        ++frames;
    }
    // Not a frame: the scene's loading, timed apart.
    void sceneLoaded(Game& g) override {
        double c0 = threadMs();
        inner_->sceneLoaded(g);
        prepare = std::max(prepare, threadMs() - c0);
    }
    std::string capture(const std::string& path) override { return inner_->capture(path); }
    double last = 0, lastWall = 0, prepare = 0;
    long frames = 0;

  private:
    std::unique_ptr<Renderer> inner_;
};

GameOptions phoneScreen() {
    GameOptions o;
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    return o;
}

struct Worst {
    double worst = 0, worstWall = 0, total = 0, prepare = 0;
    long frames = 0;
    void loaded(const TimedDrawer& d) { prepare = std::max(prepare, d.prepare); }
    void add(const TimedDrawer& d) {
        worst = std::max(worst, d.last);
        worstWall = std::max(worstWall, d.lastWall);
        total += d.last;
        ++frames;
    }
    void report(benchmark::State& state, double first) const {
        state.counters["frame_ms"] = worst;
        state.counters["frame_wall_ms"] = worstWall;
        state.counters["mean_frame_ms"] = total / static_cast<double>(std::max(1L, frames));
        state.counters["first_frame_ms"] = first;
        state.counters["scene_prepare_ms"] = prepare;
    }
};

// Level 1 played with its solution: while it is played, from the clear to the win panel standing
// (the two seconds of waiting and the panel coming in), then with the panel up.
enum class Phase { Playing, WinTransition, WinPanel };

void BM_LevelOneFrame(benchmark::State& state, Phase phase) {
    InputScript script = solutionOf("1");
    Worst w;
    double first = 0;
    for (auto _ : state) {
        Game g(benchRegistry(), phoneScreen());
        g.setErrorSink([](const std::string&) {});
        // As the window's player meets it: the drawer there before the level loads.
        TimedDrawer drawer(g);
        g.setDrawer(&drawer);
        startGame(g, "1");
        w.loaded(drawer);
        InputScriptPlayer player(script);
        long wonAt = -1;
        for (long i = 0; i < 60 * 30; ++i) {
            player.apply(g, static_cast<double>(i) / 60.0);
            g.frame(1.0f / 60.0f);
            if (i == 0) {
                first = std::max(first, drawer.last);
                continue;
            }
            bool cleared =
                g.log().contains("Stars- 3") || g.log().contains("Stars- 2") || g.log().contains("Stars- 1");
            if (wonAt < 0 && g.log().contains("YouWin!")) wonAt = i;
            Phase now = !cleared                        ? Phase::Playing
                        : (wonAt < 0 || i < wonAt + 60) ? Phase::WinTransition
                                                        : Phase::WinPanel;
            if (now == phase) w.add(drawer);
            if (std::getenv("PF_FRAME_LOG") && drawer.last > 4)
                std::fprintf(stderr, "frame %ld phase %d %.2f ms\n", i, static_cast<int>(now), drawer.last);
            if (wonAt >= 0 && i > wonAt + 180) break;
        }
        g.setDrawer(nullptr);
    }
    w.report(state, first);
    state.counters["frames"] = static_cast<double>(w.frames) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_LevelOneFrame, playing, Phase::Playing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(alsoMinimum);
BENCHMARK_CAPTURE(BM_LevelOneFrame, win_transition, Phase::WinTransition)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_LevelOneFrame, win_panel, Phase::WinPanel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(alsoMinimum);

// The level selection screen: its frame without drawing (306 buttons and their saved progress), and
// drawn in software.
void BM_SelectionFrame(benchmark::State& state) {
    Game g(benchRegistry(), phoneScreen());
    g.setErrorSink([](const std::string&) {});
    startGame(g, "LevelSelection");
    for (int i = 0; i < 10; ++i)
        g.frame(1.0f / 60.0f);
    auto t0 = Clock::now();
    for (auto _ : state) {
        g.input().beginFrame();
        g.frame(1.0f / 60.0f);
    }
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    state.counters["selection_frame_ms"] = ms / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SelectionFrame)->Unit(benchmark::kMicrosecond)->Apply(alsoMinimum);

void BM_SceneFrameDrawn(benchmark::State& state, const char* scene) {
    Worst w;
    double first = 0;
    for (auto _ : state) {
        Game g(benchRegistry(), phoneScreen());
        g.setErrorSink([](const std::string&) {});
        TimedDrawer drawer(g);
        g.setDrawer(&drawer);
        startGame(g, scene);
        w.loaded(drawer);
        for (int i = 0; i < 180; ++i) {
            g.input().beginFrame();
            g.frame(1.0f / 60.0f);
            if (i == 0)
                first = std::max(first, drawer.last);
            else
                w.add(drawer);
        }
        g.setDrawer(nullptr);
    }
    w.report(state, first);
}
BENCHMARK_CAPTURE(BM_SceneFrameDrawn, LevelSelection, "LevelSelection")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(alsoMinimum);
BENCHMARK_CAPTURE(BM_SceneFrameDrawn, MainMenu, "MainMenu")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SceneFrameDrawn, level_265, "265")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(alsoMinimum);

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
BENCHMARK(BM_FreshStart)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(150)
    ->Unit(benchmark::kMillisecond)
    ->Apply(alsoMinimum);

} // namespace
} // namespace pf

BENCHMARK_MAIN();
