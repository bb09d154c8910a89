/*
 * Runs the main menu: hides the pop-up at start, then watches the back key, while the public
 * methods are called from outside for the menu's choices. Quitting passes through the scene's
 * ConfirmDialog if there is one.
 */
#include "flow/MMCanvas.h"

#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/platform/Platform.h"
#include "flow/ConfirmDialog.h"
#include "flow/SettingsPanel.h"

namespace pf {

void MMCanvas::start() {
    game().settings().setInt(vocab::kBanner, 0);
    banner->setActive(false);
}

void MMCanvas::update() {
    Input& in = game().input();
    ConfirmDialog* dialog = ConfirmDialog::of(game());
    if (!dialog) {
        if (in.keyHeld(Key::Escape)) game().quit();
        return;
    }
    // Quitting asks first; a panel that is up takes the back key for itself.
    if (!in.keyPressed(Key::Escape) || dialog->busy()) return;
    if (SettingsPanel* s = game().findObjectOfType<SettingsPanel>(); s && s->isOpen()) return;
    // The callback captures the Game and not this canvas, so the answer does not depend on the
    // canvas.
    Game& g = game();
    dialog->ask("Quit Pinfall?", "QUIT", [&g] { g.quit(); });
}

void MMCanvas::LevelSelection() { game().loadScene(vocab::kLevelSelectionScene); }

void MMCanvas::Banner() {
    game().platform().urls().openStorePage();
    banner->setActive(false);
}

void MMCanvas::Close() { banner->setActive(false); }

void MMCanvas::PrivacyPolicy() { game().platform().urls().openPrivacyPolicy(); }

} // namespace pf
