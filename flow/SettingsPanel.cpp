/*
 * Edits the music and sound settings in the saved store and draws the panel from that same store.
 * The button methods go through toggle or step, which write a key and then have SoundSettings
 * apply it. They leave the drawing to show, which runs on opening and on each update while the
 * panel is open.
 */
#include "flow/SettingsPanel.h"

#include <algorithm>

#include "engine/Game.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/ConfirmDialog.h"
#include "flow/PlayerKeys.h"
#include "flow/SoundSettings.h"

namespace pf {

namespace {
constexpr int kStep = 10;
const Color kOnColor{0.20f, 0.76f, 0.48f, 1};
const Color kOffColor{0.62f, 0.66f, 0.72f, 1};
const Color kLitStep{0.27f, 0.48f, 0.62f, 1};
const Color kDarkStep{0.80f, 0.84f, 0.88f, 1};
} // namespace

void SettingsPanel::start() {
    panel->setActive(false);
}

bool SettingsPanel::isOpen() const {
    return panel && panel->activeSelf();
}

void SettingsPanel::Open() {
    // Remembered so that lateUpdate ignores a back key pressed in the very frame the panel opens.
    openedFrame_ = game().frameCount();
    panel->setActive(true);
    show(true);
    show(false);
}

void SettingsPanel::Close() {
    panel->setActive(false);
}

void SettingsPanel::toggle(const std::string& key) {
    SettingsStore& s = game().settings();
    // Any value but 1 counts as on, so the first press on a key never written stores 1, which is
    // off.
    s.setInt(key, s.getInt(key) == 1 ? 0 : 1);
    SoundSettings::apply(game());
}

void SettingsPanel::step(const std::string& key, int by) {
    SettingsStore& s = game().settings();
    int percent = s.getInt(key);
    // Unset or out-of-range values count as full, so the first step down from 0 stores 90. The
    // lower clamp keeps 10 at 10; a stored 0 would read as full volume again.
    if (percent <= 0 || percent > 100) percent = 100;
    s.setInt(key, std::clamp(percent + by, kStep, 100));
    SoundSettings::apply(game());
}

void SettingsPanel::ToggleMusic() {
    toggle(keys::kMusicOff);
}
void SettingsPanel::ToggleSound() {
    toggle(keys::kSoundOff);
}
void SettingsPanel::MusicUp() {
    step(keys::kMusicVolume, kStep);
}
void SettingsPanel::MusicDown() {
    step(keys::kMusicVolume, -kStep);
}
void SettingsPanel::SoundUp() {
    step(keys::kSoundVolume, kStep);
}
void SettingsPanel::SoundDown() {
    step(keys::kSoundVolume, -kStep);
}

void SettingsPanel::ResetProgress() {
    askToEraseEverything(game());
}

void SettingsPanel::show(bool music) {
    SettingsStore& s = game().settings();
    const bool off = s.getInt(music ? keys::kMusicOff : keys::kSoundOff) == 1;
    int percent = s.getInt(music ? keys::kMusicVolume : keys::kSoundVolume);
    if (percent <= 0 || percent > 100) percent = 100;
    Ref<UIText>& label = music ? musicSwitch : soundSwitch;
    Ref<UIImage>& image = music ? musicSwitchImage : soundSwitchImage;
    label->text = off ? "OFF" : "ON";
    image->color = off ? kOffColor : kOnColor;
    const std::vector<Ref<UIImage>>& steps = music ? musicSteps : soundSteps;
    for (size_t i = 0; i < steps.size(); ++i) {
        // At 70 percent the indexes 0 to 6 are lit, since (6 + 1) * 10 is 70, and index 7 is dark.
        // Switched off, all are dark whatever the volume.
        const bool lit = !off && static_cast<int>(i + 1) * kStep <= percent;
        steps[i]->color = lit ? kLitStep : kDarkStep;
    }
}

void SettingsPanel::update() {
    if (!isOpen()) return;
    show(true);
    show(false);
}

void SettingsPanel::lateUpdate() {
    if (!isOpen() || openedFrame_ == game().frameCount() || !game().input().keyPressed(Key::Escape)) return;
    // A question over the panel takes the key first.
    if (ConfirmDialog* d = ConfirmDialog::of(game()); d && d->busy()) return;
    Close();
}

} // namespace pf
