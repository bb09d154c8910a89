#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Starts the object's "MovingPlatform" animation `startAfter` seconds after it first becomes active.
class MovingPlatform : public Behaviour {
public:
    float startAfter = 1;

    void start() override;
    Routine StartAnimation();
};

} // namespace pf
