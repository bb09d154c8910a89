#include "flow/MMCanvas.h"

#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/platform/Platform.h"

namespace pf {

void MMCanvas::start() {
    game().settings().setInt(vocab::kBanner, 0);
    banner->setActive(false);
}

void MMCanvas::update() {
    if (game().input().keyHeld(Key::Escape)) game().quit();
}

void MMCanvas::LevelSelection() { game().loadScene(vocab::kLevelSelectionScene); }

void MMCanvas::Banner() {
    game().platform().urls().openStorePage();
    banner->setActive(false);
}

void MMCanvas::Close() { banner->setActive(false); }

void MMCanvas::PrivacyPolicy() { game().platform().urls().openPrivacyPolicy(); }

} // namespace pf
