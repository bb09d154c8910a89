#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// The beam: whatever enters it is destroyed, except the slingshot ball, which spends itself on the
/// beam's "Laser" tag.
class LaserCollision : public Behaviour {
public:
    void onTriggerEnter(Collider2D& other) override;
};

} // namespace pf
