#pragma once
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

/// Gives a ball one of several looks; every new ball draws anew.
class BallSpriteRandom : public Behaviour {
public:
    std::vector<PictureRef> balls;
    void start() override;
};

} // namespace pf
