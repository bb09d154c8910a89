#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// A one-way sweep on scene time: x and y follow start + tan(t × frequency) × distance, so the object
/// crosses the screen again and again in the same direction; z sways on a sine.
class TanMov : public Behaviour {
public:
    Vec3 Distance{};
    Vec3 MovementFrequency{};
    Vec3 Moveposition{};
    Vec3 startPosition{};

    void start() override;
    void update() override;
};

} // namespace pf
