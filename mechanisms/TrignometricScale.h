#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Pulses the local scale on scene time: start + sin(t × frequency) × limit per axis.
class TrignometricScale : public Behaviour {
public:
    Vec3 ScaleLimit{};
    Vec3 ScaleFrequency{};
    Vec3 FinalScale{};
    /// The starting scale, under the name it was first given.
    Vec3 StartRotation{};

    void start() override;
    void update() override;
};

} // namespace pf
