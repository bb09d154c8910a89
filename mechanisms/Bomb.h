#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class GameManagerNew;

/// A hazard that loses the level: the ball touching it, or any body striking it faster than
/// `minVelocity` (when `throughRelativeVelocity`), sets it off.
class Bomb : public Behaviour {
public:
    TemplateRef particles;
    Ref<GameManagerNew> gm;
    float minVelocity = 0;
    bool throughRelativeVelocity = true;

    void start() override;
    void onCollisionEnter(const Collision2D& c) override;

private:
    void explode();
    bool exploded_ = false;
};

} // namespace pf
