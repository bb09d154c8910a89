/*
 * Spares an object only if it has both the player tag and the slingshot controller; a tagged ball
 * without that controller is destroyed. The sound plays in either case.
 */
#include "mechanisms/LaserCollision.h"

#include "core/PlayerController1New.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"

namespace pf {

void LaserCollision::onTriggerEnter(Collider2D& other) {
    GameObject& o = other.gameObject();
    if (!o.compareTag(vocab::kPlayer) || !o.getComponent<PlayerController1New>()) game().destroy(o);
    if (auto* s = gameObject().getComponent<AudioSource>()) s->play();
}

} // namespace pf
