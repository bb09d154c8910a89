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
    // Both rules run: the ball striking fast enough sets the bomb off twice in one notice.
    if (c.collider && c.collider->gameObject().compareTag(vocab::kPlayer)) explode();
    if (c.relativeVelocity.magnitude() > minVelocity && throughRelativeVelocity) {
        gm->gameOver = true;
        gm->CheckStatus();
        game().log().write("BombThroughVelocity");
        if (particles) game().instantiate(particles, gameObject().position(), Vec3{});
        game().destroy(gameObject());
    }
    if (c.gameObject) game().log().write(c.gameObject->name());
}

void Bomb::explode() {
    gm->gameOver = true;
    gm->CheckStatus();
    if (particles) game().instantiate(particles, gameObject().position(), Vec3{});
    game().destroy(gameObject());
}

} // namespace pf
