#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// The player's music and sound choices from the saved settings, applied to what is heard in every
/// frame (so a change on the settings panel, or an erase, is heard at once). One instance survives
/// scene loads; a later copy goes.
class SoundSettings : public Behaviour {
  public:
    void start() override;
    void update() override;

    /// Volume from 0 to 1 the player chose for music (`music`) or for the other sounds, switch included.
    [[nodiscard]] static float chosenVolume(Game& game, bool music);
};

} // namespace pf
