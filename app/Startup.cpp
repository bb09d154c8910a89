#include "app/Startup.h"

#include "engine/Game.h"
#include "engine/SceneLoader.h"
#include "engine/render/Renderer.h"

namespace pf {

void startGame(Game& game, const std::string& scene) {
    game.loadBuildList();
    if (game.buildList().empty()) throw LoadError("assets/build.json lists no scenes");
    game.loadSceneNow(scene.empty() ? game.buildList().front() : scene);
}

void startGameFromFile(Game& game, const std::string& path) {
    game.loadBuildList();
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
