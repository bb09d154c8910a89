/*
 * Freezes a level by setting the time scale to 0 while the panel is active.
 */
#include "flow/PausePanel.h"

#include "engine/Game.h"
#include "flow/SettingsPanel.h"

namespace pf {

void PausePanel::start() {
    panel->setActive(false);
}

bool PausePanel::isOpen() const {
    return panel && panel->activeSelf();
}

void PausePanel::Pause() {
    // A second Pause would store 0 as the earlier speed, and Resume would then leave the clock
    // stopped.
    if (isOpen()) return;
    speedBefore_ = game().timeScale();
    game().setTimeScale(0);
    panel->setActive(true);
}

void PausePanel::Resume() {
    if (!isOpen()) return;
    panel->setActive(false);
    game().setTimeScale(speedBefore_);
}

void PausePanel::onDestroy() {
    if (isOpen() && game().timeScale() == 0) game().setTimeScale(1);
}

void PausePanel::Settings() {
    if (SettingsPanel* s = game().findObjectOfType<SettingsPanel>()) s->Open();
}

} // namespace pf
