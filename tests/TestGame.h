#pragma once
// Shared helpers for the suites: a fresh game per case, fixture scenes, stepping frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameBehaviours.h"
#include "engine/Game.h"
#include "engine/Registry.h"
#include "engine/platform/AdSdk.h"
#include "tests/TestBehaviours.h"

namespace pf::test {

inline const Registry& registry() {
    // Built once per test binary; registries are read-only once made.
    static const Registry r = [] {
        Registry reg;
        registerGameBehaviours(reg);
        registerTestBehaviours(reg);
        return reg;
    }();
    return r;
}

/// The SDK stand-in with fill for every load at any time (no frequency cap), for the suites that test
/// loading and showing themselves.
inline AdSdk& everyLoadFills(AdSdk& sdk) {
    AdSettings s = sdk.settings();
    s.interstitialGraceSeconds = 0;
    s.interstitialSpacingSeconds = 0;
    s.interstitialAfterSavedKey.clear();
    sdk.setSettings(s);
    return sdk;
}

/// The game's own assets folder.
inline std::string gameAssets() { return PINFALL_DEFAULT_ASSETS; }

inline std::string fixture(const std::string& name) { return std::string(PINFALL_FIXTURES) + "/" + name; }

/// A fresh game over the fixture assets (tests/fixtures), or over `assetsDir` when given.
inline std::unique_ptr<Game> makeGame(uint64_t seed = 1, std::string assetsDir = PINFALL_FIXTURES) {
    GameOptions o;
    o.seed = seed;
    o.assetsDir = std::move(assetsDir);
    auto g = std::make_unique<Game>(registry(), o);
    g->setErrorSink([](const std::string& m) { ADD_FAILURE() << "game error: " << m; });
    return g;
}

inline void runFrames(Game& g, int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) {
        g.input().beginFrame();
        g.frame(dt);
    }
}

/// A press and release of the primary pointer at a world point, in two frames.
inline void tapWorld(Game& g, Vec2 world) {
    g.input().beginFrame();
    g.input().pointerDown(g.worldToScreen(Vec3(world)));
    g.frame(1 / 60.0f);
    g.input().beginFrame();
    g.input().pointerUp(g.worldToScreen(Vec3(world)));
    g.frame(1 / 60.0f);
}

inline void runSeconds(Game& g, double s, float dt = 1.0f / 60.0f) { runFrames(g, static_cast<int>(s / dt + 0.5), dt); }

} // namespace pf::test
