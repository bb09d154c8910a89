#pragma once
#include "engine/Behaviour.h"

namespace pf {

class LineRenderer;

/// The earlier slingshot's aim line: while the pointer is held anywhere, a straight line from the ball
/// to the pointer mirrored through the world origin (opposite the pull when the slingshot sits there).
class TrajectoryNew : public Behaviour {
  public:
    Ref<LineRenderer> lr;

    void start() override;
    void update() override;
};

} // namespace pf
