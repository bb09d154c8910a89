// A slingshot level played with its recorded solution: 20 s of game time, headless. Prints the wall
// time, game seconds per wall second, and the cost of a frame against a bare b2World stepping the same
// bodies from the same start.
#include <chrono>
#include <cstdio>
#include <vector>

#include <box2d/box2d.h>

#include "app/GameBehaviours.h"
#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "engine/Game.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Copies every body and fixture of the game's world (not its joints) into a fresh world.
std::unique_ptr<b2World> mirror(b2World& from) {
    auto to = std::make_unique<b2World>(from.GetGravity());
    // Box2D puts new bodies at the head of its list, so the copy holds them in reverse order, and
    // a mirror of a mirror has the first order again.
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef d;
        d.type = b->GetType();
        d.position = b->GetPosition();
        d.angle = b->GetAngle();
        d.linearVelocity = b->GetLinearVelocity();
        d.gravityScale = b->GetGravityScale();
        d.linearDamping = b->GetLinearDamping();
        d.angularDamping = b->GetAngularDamping();
        d.fixedRotation = b->IsFixedRotation();
        d.enabled = b->IsEnabled();
        b2Body* nb = to->CreateBody(&d);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            // CreateFixture clones the shape, so the new world keeps no pointer into the old one.
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            nb->CreateFixture(&fd);
        }
        // Copied after the fixtures, because CreateFixture works the mass out anew from the
        // densities and would overwrite it.
        b2MassData m;
        b->GetMassData(&m);
        nb->SetMassData(&m);
    }
    return to;
}

} // namespace

int main(int argc, char** argv) {
    const std::string level = argc > 1 ? argv[1] : "5";
    const int frames = 20 * 60;
    pf::Registry registry;
    pf::registerGameBehaviours(registry);
    auto script = pf::InputScript::load(std::string(PINFALL_DEFAULT_ASSETS) + "/solutions/" + level + ".txt");

    // The fastest of five runs is kept, as other work on the machine can only add time.
    double best = 1e9;
    std::unique_ptr<b2World> bare;
    for (int run = 0; run < 5; ++run) {
        pf::Game game(registry);
        game.setErrorSink([](const std::string&) {});
        pf::startGame(game, level);
        // Taken in the first run alone, after one frame. The world is reached through a body, so a
        // level without a Rigidbody2D leaves bare null and the comparison is skipped.
        if (!bare) {
            game.frame(1 / 60.0f);
            auto bodies = game.findObjectsOfType<pf::Rigidbody2D>();
            if (!bodies.empty() && bodies.front()->body()) bare = mirror(*bodies.front()->body()->GetWorld());
        }
        // A new player for each run starts the script from its beginning. Events are applied ahead
        // of the frame they belong to: frame 90 gets those due by 1.5 s.
        pf::InputScriptPlayer player(script);
        auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) {
            player.apply(game, i / 60.0);
            game.frame(1 / 60.0f);
        }
        best = std::min(best, seconds(Clock::now() - t0));
    }
    double bareBest = 1e9;
    if (bare) {
        for (int run = 0; run < 5; ++run) {
            // Each run steps its own copy, made before the clock starts, so bare stays at the
            // common starting state.
            auto world = mirror(*bare);
            auto t0 = Clock::now();
            for (int i = 0; i < frames; ++i) world->Step(1 / 60.0f, 8, 3);
            bareBest = std::min(bareBest, seconds(Clock::now() - t0));
        }
    }
    std::printf("level %s with its solution, %d frames (20 s of game time)\n", level.c_str(), frames);
    std::printf("wall time:                 %.2f ms\n", best * 1e3);
    // A best of 0.024 s gives 20 / 0.024 = 833 game seconds per second, and 0.024 / 1200 = 20 us
    // per frame.
    std::printf("game seconds per wall s:   %.0f\n", 20.0 / best);
    std::printf("frame cost:                %.2f us\n", best / frames * 1e6);
    if (bare) {
        std::printf("bare b2World step:         %.2f us (same bodies, no joints, no game)\n", bareBest / frames * 1e6);
        // Both totals cover the same 1200 steps, so they divide directly.
        std::printf("frame / bare step:         %.1f x\n", best / bareBest);
    }
    return 0;
}
