#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Removes its object once its particle effect no longer plays.
class DestroyParticle : public Behaviour {
public:
    void update() override;
};

} // namespace pf
