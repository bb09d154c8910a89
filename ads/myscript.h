#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Switches the ad service's banner on or off when its scene starts.
class myscript : public Behaviour {
public:
    bool isBanner = false;

    void start() override;
};

} // namespace pf
