#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

/// A dead zone: a ball that falls in is lost and a new one is put at the start a second later; every
/// sixth loss offers a reward video when no power-ups are left.
class DeadScript : public Behaviour {
  public:
    Vec3 startPos{};
    TemplateRef PlayerTemplate;
    int deads = 0;

    void start() override;
    void onTriggerEnter(Collider2D& other) override;
    void Instati();
};

} // namespace pf
