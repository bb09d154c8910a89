#pragma once
// The registry the benchmark programs share: the engine's types and every behaviour of the game.
#include "app/GameBehaviours.h"
#include "engine/Registry.h"

namespace pf {

/// Made once per benchmark program; read-only afterwards, so games on any thread may use it.
inline const Registry& benchRegistry() {
    static const Registry r = [] {
        Registry reg;
        registerGameBehaviours(reg);
        return reg;
    }();
    return r;
}

} // namespace pf
