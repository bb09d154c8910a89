#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// An obstacle that a double tap turns by 180 degrees; it is never dragged.
class ObstacleRotate : public Behaviour {
  public:
    float click = 0;
    float clickTime = 0;

    void update() override;
    void onPointerDown() override;
};

} // namespace pf
