/*
 * Runs a yes/no question that holds one callback at a time. ask() stores the callback and shows
 * the panel; Yes() runs it, while No() and the Escape key drop it. Closing records the current
 * frame, so busy() stays true until the next one and other readers of the same key press can hold
 * back.
 */
#include "flow/ConfirmDialog.h"

#include "engine/Game.h"
#include "engine/ui/UIText.h"
#include "flow/SoundSettings.h"

namespace pf {

void ConfirmDialog::start() {
    // A question asked before start() ran has already set onYes_, so its panel stays up.
    if (!onYes_) panel->setActive(false);
}

void ConfirmDialog::ask(const std::string& text, const std::string& yes, std::function<void()> onYes) {
    if (isOpen()) return;
    question->text = text;
    yesLabel->text = yes;
    onYes_ = std::move(onYes);
    openedFrame_ = game().frameCount();
    panel->setActive(true);
}

bool ConfirmDialog::isOpen() const {
    return panel && panel->activeSelf();
}

bool ConfirmDialog::busy() const {
    return isOpen() || closedFrame_ == game().frameCount();
}

void ConfirmDialog::close() {
    panel->setActive(false);
    closedFrame_ = game().frameCount();
}

void ConfirmDialog::Yes() {
    if (!isOpen()) return;
    // Taken first: what it does may ask again or load a scene.
    std::function<void()> then = std::move(onYes_);
    onYes_ = nullptr;
    // Closed before the callback runs, because ask() refuses a new question while the panel is
    // active.
    close();
    if (then) then();
}

void ConfirmDialog::No() {
    if (!isOpen()) return;
    onYes_ = nullptr;
    close();
}

void ConfirmDialog::lateUpdate() {
    // The opening frame is skipped, so the Escape press that raised the question does not also
    // answer it.
    if (isOpen() && openedFrame_ != game().frameCount() && game().input().keyPressed(Key::Escape)) No();
}

ConfirmDialog* ConfirmDialog::of(Game& game) {
    return game.findObjectOfType<ConfirmDialog>();
}

void askToEraseEverything(Game& game) {
    ConfirmDialog* dialog = ConfirmDialog::of(game);
    if (!dialog) return;
    dialog->ask("Erase all progress?\nEvery level but the first\nlocks again.", "ERASE", [&game] {
        game.settings().deleteAll();
        SoundSettings::apply(game);
    });
}

} // namespace pf
