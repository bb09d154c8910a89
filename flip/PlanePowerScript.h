#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

/// The power plane: flies to the upper right of the view and drops a stream of power balls from its
/// first child until the scene is left.
class PlanePowerScript : public Behaviour {
  public:
    TemplateRef powerBall;

    void start() override;
    void update() override;

    void GeneratePowerBall();
    void BallFall();
};

} // namespace pf
