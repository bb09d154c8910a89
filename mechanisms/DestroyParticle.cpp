/*
 * Checks the effect each frame; an object without one is removed at its first update.
 */
#include "mechanisms/DestroyParticle.h"

#include "engine/Game.h"
#include "engine/render/ParticleSystem.h"

namespace pf {

void DestroyParticle::update() {
    auto* p = gameObject().getComponent<ParticleSystem>();
    if (!p || !p->isPlaying()) game().destroy(gameObject());
}

} // namespace pf
