#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Keeps its object through scene loads, once: a later copy (its scene loaded again) removes its object.
/// The live one is Game::instance<DntDestroyOnLoad>().
class DntDestroyOnLoad : public Behaviour {
public:
    void start() override;
};

} // namespace pf
