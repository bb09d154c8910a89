#include "app/Startup.h"

#include "core/Vocabulary.h"
#include "engine/AssetCache.h"
#include "engine/Game.h"
#include "engine/SceneLoader.h"
#include "engine/render/Renderer.h"

namespace pf {

namespace {

// The menus' first scene holds the single-instance objects (ad service, rewards hook, music, audio
// holder); they make themselves survive scene loads in their first moments. A game started further on
// plays that scene's first frame, without time passing, so that they exist as if the player had come
// through the menus.
void bringInSurvivors(Game& game) {
    if (game.buildIndexOf(vocab::kGamePlayScene) < 0) return;
    game.loadSceneNow(vocab::kGamePlayScene);
    game.input().beginFrame();
    game.frame(0);
}

} // namespace

void startGame(Game& game, const std::string& scene) {
    game.loadBuildList();
    if (game.buildList().empty()) throw LoadError("assets/build.json lists no scenes");
    const std::string& name = scene.empty() ? game.buildList().front() : scene;
    if (game.buildIndexOf(name) < 0) throw LoadError("scene \"" + name + "\" is not in the build list");
    if (game.buildIndexOf(name) > game.buildIndexOf(vocab::kGamePlayScene))
        bringInSurvivors(game);
    game.loadSceneNow(name);
}

void startGameFromFile(Game& game, const std::string& path) {
    game.loadBuildList();
    // Read first, so that a bad file stops the start before anything runs.
    if (game.assets().scene(path).name != vocab::kGamePlayScene) bringInSurvivors(game);
    game.loadSceneFileNow(path);
}

std::unique_ptr<FrameDrawer> createOffscreenDrawer(Game& game) {
    try {
        return Renderer::createOffscreen(game);
    } catch (const std::exception& e) {
        game.reportError(e.what());
        return nullptr;
    }
}

} // namespace pf
