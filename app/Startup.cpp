#include "app/Startup.h"

#include "engine/Game.h"
#include "engine/SceneLoader.h"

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

std::unique_ptr<FrameDrawer> createOffscreenDrawer(Game&) { return nullptr; }

} // namespace pf
