#pragma once
// Helpers for the flow suites: the game's own scenes, started the way the game starts them.
#include <memory>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "engine/Game.h"
#include "tests/TestGame.h"

namespace pf::test {

/// The game over its own assets, started at `scene` as `pinfall --scene` does. Behaviour errors are kept
/// in `errors` (a level's own hiccups are not what these suites check).
struct FlowGame {
    std::unique_ptr<Game> game;
    std::vector<std::string> errors;

    explicit FlowGame(const std::string& scene) {
        game = makeGame(1, gameAssets());
        game->setErrorSink([this](const std::string& m) { errors.push_back(m); });
        startGame(*game, scene);
    }
    Game& operator*() { return *game; }
    Game* operator->() { return game.get(); }

    void press(Key k) {
        game->input().beginFrame();
        game->input().keyDown(k);
        game->frame(1.0f / 60);
        game->input().keyUp(k);
    }
    void tap(Vec2 screen) {
        game->input().beginFrame();
        game->input().pointerDown(screen);
        game->frame(1.0f / 60);
        game->input().beginFrame();
        game->input().pointerUp(screen);
        game->frame(1.0f / 60);
    }
};

} // namespace pf::test
