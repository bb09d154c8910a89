#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Lets its sound play out, through a scene change if need be, then removes its object.
class DestroyAfterPlay : public Behaviour {
public:
    void start() override;
    void Des();
};

} // namespace pf
