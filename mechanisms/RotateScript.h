#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Turns the object about its own z axis by `Speed` degrees every frame (so faster at higher frame rates).
class RotateScript : public Behaviour {
public:
    float Speed = 0;

    void update() override;
};

/// Turns `o` about its own z axis by `degrees`.
void turnAboutOwnZ(GameObject& o, float degrees);

} // namespace pf
