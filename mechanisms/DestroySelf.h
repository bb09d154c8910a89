#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Removes its object `liftime` seconds after it first becomes active.
class DestroySelf : public Behaviour {
public:
    float liftime = 0;

    void start() override;
};

} // namespace pf
