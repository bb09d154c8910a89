/*
 * Starts and stops voices in the game's audio system, tagging each with this component's id so
 * that stop() can silence the one-shots too. Only play() keeps its voice, and isPlaying() asks
 * about that one.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Game.h"

namespace pf {

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    AudioSystem& audio = game().audio();
    // Voice ids are not reused, so stopping one that has already ended does nothing.
    if (voice_) audio.stop(voice_);
    voice_ = audio.play(clip, volume, loop, id(), music);
}

void AudioSource::playOneShot(const SoundRef& other) {
    if (!isActiveAndEnabled()) return;
    game().audio().play(other, volume, false, id(), music);
}

void AudioSource::stop() {
    if (!attached()) return;
    game().audio().stopOwner(id());
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    return voice_ && attached() && game().audio().isPlaying(voice_);
}

float AudioSource::clipLength() const {
    return attached() ? game().audio().clipLength(clip) : 0.0f;
}

std::string AudioSource::validate() const {
    if (volume < 0 || volume > 1) return "volume goes from 0 to 1";
    return {};
}

void AudioSource::onActiveChanged(bool active) {
    if (active && playOnAwake && clip)
        play();
    else if (!active)
        stop();
}

void AudioSource::onRemoved() {
    stop();
}

} // namespace pf
