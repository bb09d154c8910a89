#pragma once
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

/// Gives a pin one of several looks, drawn at random when it first becomes active.
class RandomPin : public Behaviour {
public:
    std::vector<PictureRef> tins;
    void start() override;
};

} // namespace pf
