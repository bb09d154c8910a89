#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

/// Gives the sprite on its object a fixed picture when the scene starts.
class BGFlip : public Behaviour {
public:
    PictureRef bg;

    void start() override;
};

} // namespace pf
