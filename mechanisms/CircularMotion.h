#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Moves the object on an ellipse (half-axes `width`, `height`) round its parent's origin;
/// `delaytimer` is the current angle in radians and `speed` its rate.
class CircularMotion : public Behaviour {
public:
    float speed = 0;
    float width = 0;
    float height = 0;
    float delaytimer = 0;
    float x = 0, y = 0, z = 0;
    void update() override;
};

} // namespace pf
