#pragma once
#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/audio/AudioSystem.h"

namespace pf {

/// Plays clips from an object. Disabling the source, deactivating its object or removing it silences
/// it; a disabled source does not start sounds.
class AudioSource : public Component {
public:
    SoundRef clip;
    bool playOnAwake = false; ///< play `clip` whenever the source becomes active and enabled
    bool loop = false;
    float volume = 1;
    /// Heard at the player's music volume instead of the sound volume.
    bool music = false;

    /// Starts `clip` from the beginning, replacing what play() started before.
    void play();
    /// Plays another clip over whatever plays, once, at this source's volume.
    void playOneShot(const SoundRef& other);
    /// Silences this source, one-shots included.
    void stop();
    /// Whether the clip started by play() still sounds (one-shots do not count).
    [[nodiscard]] bool isPlaying() const;
    /// Length in seconds of `clip` (0 without one).
    [[nodiscard]] float clipLength() const;

    [[nodiscard]] std::string validate() const override;

protected:
    void onActiveChanged(bool active) override;
    void onRemoved() override;

private:
    AudioSystem::Voice voice_ = 0;
};

} // namespace pf
