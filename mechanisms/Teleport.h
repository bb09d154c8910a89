#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// A pair of portals: a ball entering one end leaves the other along that end's up axis at its entry
/// speed; both ends then stay dead for `disabledTime` so the ball is not sent straight back.
class Teleport : public Behaviour {
public:
    Ref<GameObject> A;
    Ref<GameObject> B;
    float disabledTime = 0.5f;

    void TeleportAToB(GameObject& obj);
    void TeleportBToA(GameObject& obj);
    Routine CollisionOnOff(Ref<GameObject> obj);

private:
    void send(GameObject& obj, GameObject& to);
    void setEndsLive(bool live);
};

} // namespace pf
