#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

/// One power ball: passes the level when it reaches the goal first; gone after 2.5 s or at once when it
/// touches the camera's object.
class BallPowerScript : public Behaviour {
  public:
    TemplateRef hitImpact;

    void start() override;
    void onTriggerEnter(Collider2D& other) override;
    void onCollisionEnter(const Collision2D& c) override;

  private:
    void pass();
};

} // namespace pf
