// What the ad SDK stand-in costs a frame: nothing due, and the worst case of the level HUD after a
// loss (a fresh interstitial load every frame, whose event the worker raises the next frame).
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/BenchRegistry.h"
#include "engine/Game.h"
#include "engine/platform/AdSdk.h"
#include "engine/platform/InterstitialAd.h"

namespace pf {
namespace {

void BM_FrameWithTheSdkIdle(benchmark::State& state) {
    Game g(benchRegistry());
    g.ads().setLoadDelay(0);
    for (auto _ : state)
        g.frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithTheSdkIdle);

void BM_FrameWithAnInterstitialLoadEveryFrame(benchmark::State& state) {
    Game g(benchRegistry());
    AdSdk& sdk = g.ads();
    sdk.setLoadDelay(0);
    const AdRequest request = AdRequest::Builder().addKeyword("game").build();
    std::unique_ptr<InterstitialAd> ad;
    Log& log = g.log();
    for (auto _ : state) {
        ad = std::make_unique<InterstitialAd>(sdk, "i");
        ad->onAdLoaded.add([&log] { log.write("HandleInterstitialLoaded event received"); });
        ad->load(request);
        g.frame(1.0f / 60.0f);
        log.clear();
    }
    ad.reset();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithAnInterstitialLoadEveryFrame);

} // namespace
} // namespace pf

BENCHMARK_MAIN();
