#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// A gravity zone: the ball turns its own gravity over when it enters (PlayerScript); the zone then
/// shuts for a second so one pass cannot count twice.
class GravityScript : public Behaviour {
  public:
    void onTriggerEnter(Collider2D& other) override;
    void truekarega();
};

} // namespace pf
