#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// The player's music and sound choices from the saved settings, applied to what is heard when the game
/// starts, a few times a second after that, and at once when the settings panel changes them. One
/// instance survives scene loads; a later copy goes.
class SoundSettings : public Behaviour {
  public:
    void start() override;
    void update() override;

    /// Applies the saved choices now.
    static void apply(Game& game);

    /// Volume from 0 to 1 the player chose for music (`music`) or for the other sounds, switch included.
    [[nodiscard]] static float chosenVolume(Game& game, bool music);
};

} // namespace pf
