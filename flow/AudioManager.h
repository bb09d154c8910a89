#pragma once
#include <vector>

#include "engine/Behaviour.h"

namespace pf {

class AudioSource;

/// Holds the shared sound sources that the flip mode plays; found as the first live AudioManager.
class AudioManager : public Behaviour {
public:
    std::vector<Ref<AudioSource>> ColSound;
    std::vector<Ref<AudioSource>> Fail;
    Ref<AudioSource> AirStrike;
    Ref<AudioSource> AirStrikeLong;
    Ref<AudioSource> AirStrikeShort;
    Ref<AudioSource> BallFall;
    Ref<AudioSource> BallAirFall;
    Ref<AudioSource> CompSound;
    Ref<AudioSource> Tap;
    Ref<AudioSource> Swipe;
    Ref<AudioSource> CompSound1;
    Ref<AudioSource> PowerUp;
    Ref<AudioSource> Spring;
    Ref<AudioSource> ButtonTap;
    Ref<AudioSource> Success;
};

} // namespace pf
