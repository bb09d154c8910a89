#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// An overlay that follows the main camera (10 units further along the depth axis) through every scene.
/// Kept once, like DntDestroyOnLoad; the live one is Game::instance<DestroyAfterLoad>().
class DestroyAfterLoad : public Behaviour {
public:
    void start() override;
    void update() override;
};

} // namespace pf
