/*
 * The delay is read once, so changing liftime later has no effect.
 */
#include "mechanisms/DestroySelf.h"

#include "engine/Game.h"

namespace pf {

void DestroySelf::start() {
    game().destroy(gameObject(), liftime);
}

} // namespace pf
