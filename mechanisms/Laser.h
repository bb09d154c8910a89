#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// A laser holder: with `onOff` its beam is switched on and off, first after `startAfter` seconds,
/// then every `onOffDelay` seconds.
class Laser : public Behaviour {
public:
    Ref<GameObject> laser;
    float onOffDelay = 1;
    float startAfter = 1.5f;
    bool onOff = false;

    void start() override;
    void LaserOnOff();
};

} // namespace pf
