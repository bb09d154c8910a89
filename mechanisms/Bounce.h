#pragma once
#include "engine/Behaviour.h"

namespace pf {

class AudioSource;

/// A bumper: any hit plays its "BounceObj" animation; the ball is pushed straight away from its centre.
class Bounce : public Behaviour {
public:
    float magnitude = 2500;
    Ref<AudioSource> aS;

    void start() override;
    void onCollisionEnter(const Collision2D& c) override;
};

} // namespace pf
