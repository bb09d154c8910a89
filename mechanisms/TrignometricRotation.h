#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Sways the local Euler angles on scene time: start + sin(t × frequency) × limit degrees per axis.
class TrignometricRotation : public Behaviour {
public:
    Vec3 AngleLimit{};
    Vec3 RotationFrequency{};
    Vec3 FinalRotation{};
    Vec3 StartRotation{};

    void start() override;
    void update() override;
};

} // namespace pf
