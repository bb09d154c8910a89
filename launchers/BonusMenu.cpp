#include "launchers/BonusMenu.h"

#include "engine/Game.h"
#include "engine/ui/UIText.h"

namespace pf {

void BonusMenu::lateUpdate() {
    // After every start of the first frame: the HUD writes its own label when it starts.
    if (!titled) {
        titled = true;
        if (label && !title.empty()) label->text = title;
    }
    if (!backScene.empty() && game().input().keyPressed(Key::Escape)) Back();
}

void BonusMenu::Open(const std::string& scene) {
    game().loadScene(scene);
}

void BonusMenu::Back() {
    if (!backScene.empty()) game().loadScene(backScene);
}

void BonusMenu::Next() {
    game().loadScene(nextScene.empty() ? backScene : nextScene);
}

} // namespace pf
