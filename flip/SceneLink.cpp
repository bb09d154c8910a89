/*
 * Loads a named scene through Open, called directly or from update when Escape is pressed.
 */
#include "flip/SceneLink.h"

#include "engine/Game.h"

namespace pf {

std::string SceneLink::validate() const {
    return scene.empty() ? "scene must name a scene" : "";
}

void SceneLink::update() {
    if (onBackKey && game().input().keyPressed(Key::Escape)) Open();
}

void SceneLink::Open() {
    game().loadScene(scene);
}

} // namespace pf
