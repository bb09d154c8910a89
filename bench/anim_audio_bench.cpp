// Animators and sound: the per-frame cost of animated objects, and synthesising the game's clips
// (done once per clip when a device first plays it; a long one must not stall window play).
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "bench/BenchRegistry.h"
#include "engine/AssetCache.h"
#include "engine/Game.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/render/SpriteRenderer.h"

namespace pf {
namespace {

// Each animator moves, turns and tints its object and blinks a child, in a looping one-second clip.
constexpr const char* kSwing = R"({"states": [{"name": "Swing", "length": 1, "loop": true, "tracks": [
    {"property": "position", "keys": [[0, [0, 0]], [0.5, [1, 2]], [1, [0, 0]]]},
    {"property": "rotation", "keys": [[0, 0], [1, 360]]},
    {"property": "tint", "keys": [[0, "#ffffff"], [0.5, "#ff000080"], [1, "#ffffff"]]},
    {"path": "Lamp", "property": "active", "keys": [[0, true], [0.5, false]]}]}]})";

void BM_AnimatorFrame(benchmark::State& state) {
    auto file = std::filesystem::temp_directory_path() / "pf_bench_swing.json";
    std::ofstream(file) << kSwing;
    Game g(benchRegistry());
    AnimationRef swing{"swing",
                       &g.assets().animation("swing", file.string())};
    std::filesystem::remove(file);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject& o = g.createObject("Swinger");
        o.addComponent<SpriteRenderer>();
        g.createObject("Lamp", &o);
        o.addComponent<Animator>().controller = swing;
    }
    for (auto _ : state)
        g.frame(1 / 60.0f);
    state.counters["ns_per_animator"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorFrame)->Arg(10)->Arg(100);

void BM_SynthesiseGameClip(benchmark::State& state, const char* name) {
    Game g(benchRegistry());
    std::string path = std::string(PINFALL_DEFAULT_ASSETS) + "/sounds/" + name + ".json";
    const SoundClip& clip = g.assets().sound(name, path);
    for (auto _ : state)
        benchmark::DoNotOptimize(synthesize(clip, 44100));
    state.counters["clip_seconds"] = clip.length;
}
BENCHMARK_CAPTURE(BM_SynthesiseGameClip, hit, "hit")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseGameClip, explosion, "explosion")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseGameClip, music, "music")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pf

BENCHMARK_MAIN();
