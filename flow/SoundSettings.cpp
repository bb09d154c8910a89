#include "flow/SoundSettings.h"

#include "engine/Game.h"
#include "engine/audio/AudioSystem.h"
#include "flow/PlayerKeys.h"

namespace pf {

void SoundSettings::start() {
    SoundSettings* kept = game().instance<SoundSettings>();
    if (kept && kept != this) {
        game().destroy(gameObject());
        return;
    }
    game().setInstance(this);
    game().dontDestroyOnLoad(gameObject());
    apply(game());
}

void SoundSettings::update() {
    // The settings panel applies its own changes at once; an erase is picked up within a quarter second.
    if (game().frameCount() % 15 == 0) apply(game());
}

void SoundSettings::apply(Game& game) {
    game.audio().setVolumes(chosenVolume(game, true), chosenVolume(game, false));
}

float SoundSettings::chosenVolume(Game& game, bool music) {
    SettingsStore& s = game.settings();
    if (s.getInt(music ? keys::kMusicOff : keys::kSoundOff) == 1) return 0;
    int percent = s.getInt(music ? keys::kMusicVolume : keys::kSoundVolume);
    if (percent <= 0 || percent > 100) percent = 100;
    return static_cast<float>(percent) / 100.0f;
}

} // namespace pf
