#include "mechanisms/Bomb.h"

#include "core/GameManagerNew.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace pf {

void Bomb::start() {
    gm = game().findComponentWithTag<GameManagerNew>(vocab::kGameManager);
}

void Bomb::onCollisionEnter(const Collision2D& c) {
    // Either rule sets the bomb off, once: a fast ball matches both, and the bomb stays until the end of
    // the frame, so other contacts may still arrive.
    if (c.collider && c.collider->gameObject().compareTag(vocab::kPlayer)) explode();
    if (c.relativeVelocity.magnitude() > minVelocity && throughRelativeVelocity) {
        explode();
        game().log().write("BombThroughVelocity");
    }
    if (c.gameObject) game().log().write(c.gameObject->name());
}

void Bomb::explode() {
    if (exploded_) return;
    exploded_ = true;
    // After the win panel a bomb still goes off, but it decides nothing.
    if (!gm->won) {
        gm->gameOver = true;
        gm->CheckStatus();
    }
    if (particles) game().instantiate(particles, gameObject().position(), Vec3{});
    game().destroy(gameObject());
}

} // namespace pf
