// What the engine adds to Box2D: 30 hanging chains of 10 hinged links (300 bodies, 300 joints) stepped
// through the game versus the same bodies in a bare b2World, in the same run and from the same start.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "bench/BenchRegistry.h"
#include "engine/Game.h"
#include "engine/physics/Physics2D.h"

namespace pf {
namespace {

constexpr int kChains = 30;
constexpr int kLinks = 10;
constexpr float kLink = 0.5f;  // link length
constexpr float kWidth = 0.2f; // link width
constexpr int kSteps = 300;
// Must divide kSteps. With 7, the loop would run 43 slices, or 301 steps, while the averages
// divide by 300.
constexpr int kSlice = 10;

// Centre of a link. Chain 0 starts at x = -15, so its first two links are centred at -14.75 and
// -14.25; each further chain starts 1 to the right.
float linkX(int chain, int link) {
    return -15.0f + chain * 1.0f + (link + 0.5f) * kLink;
}
float chainY(int chain) {
    return 5.0f + (chain % 3) * 0.3f;
}

// Returns the path of the scene file; out is closed on return, so the text is complete before the
// game reads it.
std::string writeChainScene() {
    auto dir = std::filesystem::temp_directory_path() / "pinfall-physics-bench";
    std::filesystem::create_directories(dir);
    auto path = dir / "chains.json";
    std::ofstream out(path);
    out << "{\"name\": \"chains\", \"objects\": [";
    out << "{\"name\": \"Ground\", \"position\": [0, -6], \"components\": [{\"type\": \"BoxCollider2D\", "
           "\"size\": [40, 1]}]}";
    for (int c = 0; c < kChains; ++c)
        for (int l = 0; l < kLinks; ++l) {
            out << ",{\"id\": \"c" << c << "l" << l << "\", \"name\": \"Link\", \"position\": ["
                << linkX(c, l) << ", " << chainY(c)
                << "], \"components\": [{\"type\": \"Rigidbody2D\"}, {\"type\": \"BoxCollider2D\", \"size\": "
                   "["
                << kLink << ", " << kWidth << "]}, {\"type\": \"HingeJoint2D\", \"anchor\": [" << -kLink / 2
                << ", 0]";
            // Link 4 of chain 3 names c3l3 as its partner. The first link of a chain names none,
            // which bareWorld matches with a joint to its static anchor.
            if (l > 0) out << ", \"connectedBody\": \"c" << c << "l" << l - 1 << "\"";
            out << "}]}";
        }
    out << "]}";
    return path.string();
}

/// The same bodies, shapes, masses and joints, made straight in Box2D.
std::unique_ptr<b2World> bareWorld() {
    auto w = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2BodyDef gd;
    // A default body definition is static, and this body gets no fixture, so it serves purely as a
    // fixed partner for the first joints.
    b2Body* anchor = w->CreateBody(&gd);
    b2BodyDef groundDef;
    groundDef.position = {0, -6};
    b2Body* ground = w->CreateBody(&groundDef);
    b2PolygonShape gs;
    // SetAsBox takes half sizes: 20 and 0.5 stand for the 40 × 1 ground of the scene.
    gs.SetAsBox(20, 0.5f);
    b2FixtureDef gfd;
    gfd.shape = &gs;
    gfd.friction = 0.4f;
    ground->CreateFixture(&gfd);
    for (int c = 0; c < kChains; ++c) {
        b2Body* prev = anchor;
        for (int l = 0; l < kLinks; ++l) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.position = {linkX(c, l), chainY(c)};
            // The scene gives no damping, friction or mass, so the figures here have to equal what
            // the engine uses by default, or the two simulations part.
            d.angularDamping = 0.05f;
            b2Body* b = w->CreateBody(&d);
            b2PolygonShape s;
            s.SetAsBox(kLink / 2, kWidth / 2);
            b2FixtureDef fd;
            fd.shape = &s;
            fd.density = 1;
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
            b2MassData md;
            b->GetMassData(&md);
            // Rescales the link to mass 1 without changing its shape's proportions: 0.5 × 0.2 at
            // density 1 has mass 0.1, so the inertia grows tenfold. The inertia must be scaled
            // before the mass is overwritten.
            md.I *= 1.0f / md.mass;
            md.mass = 1;
            b->SetMassData(&md);
            b2RevoluteJointDef j;
            // The left end of this link is the right end of the one before: link 1 at -14.25 is
            // pinned at -14.5, where link 0 at -14.75 ends.
            b2Vec2 pin{d.position.x - kLink / 2, d.position.y};
            j.Initialize(prev, b, pin);
            w->CreateJoint(&j);
            prev = b;
        }
    }
    return w;
}

using Clock = std::chrono::steady_clock;

// Builds both worlds anew for each iteration and times them with its own clock, since the
// benchmark's timer covers the two together.
void BM_EngineVersusBareBox2D(benchmark::State& state) {
    const std::string scene = writeChainScene();
    double engineSeconds = 0, bareSeconds = 0;
    size_t bodies = 0, joints = 0;
    float drift = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameOptions o;
        o.assetsDir = std::filesystem::path(scene).parent_path().string();
        Game g(benchRegistry(), o);
        g.loadSceneFileNow(scene);
        auto world = bareWorld();
        state.ResumeTiming();

        // Interleaved in slices, so that a busy machine weighs on both alike.
        for (int done = 0; done < kSteps; done += kSlice) {
            auto t0 = Clock::now();
            for (int i = 0; i < kSlice; ++i)
                g.frame(1.0f / 60.0f);
            auto t1 = Clock::now();
            for (int i = 0; i < kSlice; ++i)
                world->Step(1.0f / 60.0f, 8, 3);
            auto t2 = Clock::now();
            engineSeconds += std::chrono::duration<double>(t1 - t0).count();
            bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
        bodies = g.physics().bodyCount();
        joints = g.physics().jointCount();
        // Both runs must simulate the same thing for the times to compare.
        float last = 0;
        // The list runs from the newest body to the oldest, so last ends as the height of the
        // first dynamic body made, the first link of chain 0.
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody) last = b->GetPosition().y;
        // Keeps the first object named Link that is visited, to compare with that body.
        GameObject* lastLink = nullptr;
        g.forEachObject([&](GameObject& o) {
            if (o.name() == "Link" && !lastLink) lastLink = &o;
        });
        drift = std::abs(lastLink->position().y - last);
    }
    // Averages over the steps of all iterations: 4 iterations make 1200 steps. The body count,
    // joint count and drift come from the last iteration.
    double steps = static_cast<double>(state.iterations()) * kSteps;
    double engineUs = engineSeconds / steps * 1e6, bareUs = bareSeconds / steps * 1e6;
    state.counters["engine_us_per_step"] = engineUs;
    state.counters["box2d_us_per_step"] = bareUs;
    state.counters["ratio"] = engineUs / bareUs;
    state.counters["bodies"] = static_cast<double>(bodies);
    state.counters["joints"] = static_cast<double>(joints);
    state.counters["drift"] = drift;
    std::printf(
        "physics step: engine %.1f us, bare Box2D %.1f us, ratio %.3f (%zu bodies, %zu joints, drift %g)\n",
        engineUs, bareUs, engineUs / bareUs, bodies, joints, drift);
}
// Repeats for at least two seconds, so the averages rest on more than a brief moment.
BENCHMARK(BM_EngineVersusBareBox2D)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace pf

BENCHMARK_MAIN();
