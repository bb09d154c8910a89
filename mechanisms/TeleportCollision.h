#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// One end of a teleport: tells the holder's `Teleport` which way to send the ball that enters.
class TeleportCollision : public Behaviour {
public:
    bool A = false;
    bool B = false;

    void onTriggerEnter(Collider2D& other) override;
};

} // namespace pf
