#pragma once
// Helpers for the flip suites: a fixture scene started as the game starts one (with the menus'
// single-instance objects, so the sound holder and the smoke are there), and the flip ball in it.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "engine/Game.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "flip/PlayerScript.h"
#include "tests/TestGame.h"

namespace pf::test {

struct FlipGame {
    std::unique_ptr<Game> game;
    std::vector<std::string> errors;

    explicit FlipGame(const std::string& fixtureScene = "flip_level") {
        game = makeGame(1, gameAssets());
        game->setErrorSink([this](const std::string& m) { errors.push_back(m); });
        startGameFromFile(*game, fixture("scenes/" + fixtureScene + ".json"));
        runFrames(*game, 1);
    }
    Game& operator*() { return *game; }
    Game* operator->() { return game.get(); }

    GameObject& obj(const std::string& name) {
        GameObject* o = game->find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    /// The live flip ball (a lost ball's replacement once it exists).
    GameObject& ball() {
        for (GameObject* o : game->findAllWithTag("Player"))
            if (o->getComponent<PlayerScript>() && !o->pendingDestroy()) return *o;
        throw std::runtime_error("no flip ball");
    }
    PlayerScript& script() { return *ball().getComponent<PlayerScript>(); }
    Rigidbody2D& body() { return *ball().getComponent<Rigidbody2D>(); }
    /// Puts the ball somewhere, still, with its hands out of the way.
    void place(Vec2 at, Vec2 velocity = {}) {
        for (auto& h : script().hand)
            h->setActive(false);
        body().setPosition(at);
        body().setVelocity(velocity);
    }
    int played(const std::string& clip) {
        auto p = game->audio().played();
        return static_cast<int>(std::count(p.begin(), p.end(), clip));
    }
    int count(const std::string& name) {
        int n = 0;
        game->forEachObject([&](GameObject& o) { n += o.name() == name && !o.pendingDestroy(); });
        return n;
    }
    void tap(Vec2 world) { tapWorld(*game, world); }
    void press(Key k) {
        game->input().beginFrame();
        game->input().keyDown(k);
        game->frame(1.0f / 60);
        game->input().keyUp(k);
    }
};

} // namespace pf::test
