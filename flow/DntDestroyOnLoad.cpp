/*
 * Registers itself as the instance that survives scene loads, or destroys its own object if
 * another is already registered.
 */
#include "flow/DntDestroyOnLoad.h"

#include "engine/Game.h"

namespace pf {

void DntDestroyOnLoad::start() {
    if (DntDestroyOnLoad* kept = game().instance<DntDestroyOnLoad>(); kept && kept != this) {
        game().destroy(gameObject());
        return;
    }
    game().dontDestroyOnLoad(gameObject());
    game().setInstance(this);
}

} // namespace pf
