// Per-frame cost of the level mechanisms that run every frame: the movement scripts (a few
// trigonometric calls and one pose write each) and the rope lines (two points a frame).
#include <benchmark/benchmark.h>

#include "bench/BenchRegistry.h"
#include "engine/Game.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "mechanisms/DistanceJoint2Points.h"
#include "mechanisms/MovingSpeed.h"
#include "mechanisms/RotateScript.h"
#include "mechanisms/TanMov.h"
#include "mechanisms/TriangleRotator.h"
#include "mechanisms/TrignometricMovement.h"
#include "mechanisms/TrignometricRotation.h"
#include "mechanisms/TrignometricScale.h"

namespace pf {
namespace {

void addMover(GameObject& o, int kind) {
    switch (kind % 7) {
    case 0: {
        auto& m = o.addComponent<TrignometricMovement>();
        m.Distance = {1, 1, 0};
        m.MovementFrequency = {1, 1.3f, 0};
        m.circular = true;
        break;
    }
    case 1: {
        auto& m = o.addComponent<TrignometricRotation>();
        m.AngleLimit = {0, 0, 30};
        m.RotationFrequency = {0, 0, 2};
        break;
    }
    case 2: {
        auto& m = o.addComponent<TrignometricScale>();
        m.ScaleLimit = {0.2f, 0.2f, 0};
        m.ScaleFrequency = {3, 3, 0};
        break;
    }
    case 3: {
        auto& m = o.addComponent<TanMov>();
        m.Distance = {1, 0, 0};
        m.MovementFrequency = {0.5f, 0, 0};
        break;
    }
    case 4:
        o.addComponent<RotateScript>().Speed = 2;
        break;
    case 5:
        o.addComponent<TriangleRotator>().speed = 90;
        break;
    default: {
        auto& m = o.addComponent<MovingSpeed>();
        m.movPos = {0, 2, 0};
        m.upSpeed = 2;
        m.downSpeed = 1;
        break;
    }
    }
}

void BM_MoversPerFrame(benchmark::State& state) {
    Game g(benchRegistry());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        addMover(g.createObject("Mover"), i);
    g.frame(1 / 60.0f);
    for (auto _ : state)
        g.frame(1 / 60.0f);
    state.counters["ns_per_mover"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoversPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RopeLinesPerFrame(benchmark::State& state) {
    Game g(benchRegistry());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        // Far apart, so the bodies never touch: the cost measured is the ropes', not the contacts'.
        GameObject& o = g.createObject("Rope Crate");
        o.setPosition({static_cast<float>(i) * 3.0f, 0, 0});
        o.addComponent<Rigidbody2D>();
        o.addComponent<CircleCollider2D>();
        auto& joint = o.addComponent<DistanceJoint2D>();
        joint.setConnectedAnchor({static_cast<float>(i) * 3.0f + 0.5f, 2});
        o.addComponent<LineRenderer>().setPositionCount(2);
        if (state.range(1)) o.addComponent<DistanceJoint2Points>();
    }
    g.frame(1 / 60.0f);
    for (auto _ : state)
        g.frame(1 / 60.0f);
    state.counters["ns_per_rope"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The second argument adds the rope behaviours; without them it is the same swinging bodies alone.
BENCHMARK(BM_RopeLinesPerFrame)->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pf

BENCHMARK_MAIN();
