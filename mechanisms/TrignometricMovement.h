#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Sways the local position on scene time: start + sin(t × frequency) × distance per axis; with
/// `circular` the y axis uses cos, so equal x and y make a clockwise circle.
class TrignometricMovement : public Behaviour {
public:
    Vec3 Distance{};
    Vec3 MovementFrequency{};
    Vec3 Moveposition{};
    Vec3 startPosition{};
    bool circular = false;

    void start() override;
    void update() override;
};

} // namespace pf
