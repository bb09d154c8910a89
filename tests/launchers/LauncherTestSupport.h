#pragma once
// Pointer helpers for the launcher suites: presses, drags and releases at world points, a frame each.
#include "tests/TestGame.h"

namespace pf::test {

inline void pressAt(Game& g, Vec2 world) {
    g.input().beginFrame();
    g.input().pointerDown(g.worldToScreen(Vec3(world)));
    g.frame(1 / 60.0f);
}

inline void moveTo(Game& g, Vec2 world) {
    g.input().beginFrame();
    g.input().pointerMove(g.worldToScreen(Vec3(world)));
    g.frame(1 / 60.0f);
}

inline void dragTo(Game& g, Vec2 to, int frames = 10) {
    Vec2 from = g.pointerWorld();
    for (int i = 1; i <= frames; ++i)
        moveTo(g, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
}

inline void releasePointer(Game& g) {
    g.input().beginFrame();
    g.input().pointerUp(g.input().pointerScreen());
    g.frame(1 / 60.0f);
}

/// Stands for a button under the pointer: takes every press while it is there.
struct PressTaker : PointerTarget {
    Game& game;
    explicit PressTaker(Game& g) : game(g) { game.addPointerTarget(this); }
    ~PressTaker() override { game.removePointerTarget(this); }
    bool pointerPressed(Vec2) override { return true; }
};

} // namespace pf::test
