#pragma once
#include "engine/Behaviour.h"

namespace pf {

class Rigidbody2D;

/// A tap area: every tap gives the paddle's body an upward push of `power`.
class Flipper : public Behaviour {
public:
    Ref<Rigidbody2D> flipper;
    float power = 50;

    void onPointerDown() override;
};

} // namespace pf
