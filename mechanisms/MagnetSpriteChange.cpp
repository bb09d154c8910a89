/*
 * Shows a different sprite on the object or a parent while a player-tagged collider is in the
 * trigger, and starts two particle systems on entry.
 */
#include "mechanisms/MagnetSpriteChange.h"

#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace pf {

void MagnetSpriteChange::start() {
    // at() throws on a list with fewer than two systems.
    particles.at(0)->stop();
    particles.at(1)->stop();
}

void MagnetSpriteChange::onTriggerEnter(Collider2D& other) {
    if (!other.gameObject().compareTag(vocab::kPlayer)) return;
    showPicture(on);
    particlesPlay();
}

void MagnetSpriteChange::onTriggerExit(Collider2D& other) {
    if (other.gameObject().compareTag(vocab::kPlayer)) showPicture(off);
}

void MagnetSpriteChange::showPicture(const PictureRef& p) {
    if (auto* sr = gameObject().getComponentInParent<SpriteRenderer>()) sr->picture = p;
}

// During the second system's delay isPlaying() is still false, so a quick re-entry passes the
// check again and books another play().
Routine MagnetSpriteChange::particlesPlay() {
    if (!particles.at(0)->isPlaying()) particles.at(0)->play();
    if (particles.at(1)->isPlaying()) co_return;
    co_await wait(game().random().range(0.0f, 0.2f));
    particles.at(1)->play();
}

} // namespace pf
