#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Turns the object about its own z axis at a steady `speed` degrees per second.
class TriangleRotator : public Behaviour {
public:
    float speed = 0;
    Vec3 rotateAround{0, 0, 1};

    void update() override;
};

} // namespace pf
