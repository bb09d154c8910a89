#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// A short-lived explosion: its collider and radial push go after 0.1 s, the object after 3 s.
class ExplosionDestroy : public Behaviour {
public:
    static constexpr float kPushTime = 0.1f;
    static constexpr float kLifetime = 3.0f;

    void start() override;

private:
    Routine endPush();
};

} // namespace pf
