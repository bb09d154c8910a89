#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// A lift between its start and start + `movPos`: up at `upSpeed`, down at `downSpeed` units per
/// second; a ball landing on it on the way up is kicked along the lift's up axis with `force`.
class MovingSpeed : public Behaviour {
public:
    Vec3 movPos{};
    Vec3 initPos{};
    Vec3 finalPos{};
    bool moveUp = false;
    int upSpeed = 0;
    int downSpeed = 0;
    int force = 0;

    void start() override;
    void update() override;
    void onCollisionEnter(const Collision2D& c) override;
};

} // namespace pf
