/*
 * Passes a player-tagged collider on to the Teleport found on this object or a parent.
 */
#include "mechanisms/TeleportCollision.h"

#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/physics/Collider2D.h"
#include "mechanisms/Teleport.h"

namespace pf {

void TeleportCollision::onTriggerEnter(Collider2D& other) {
    GameObject& o = other.gameObject();
    if (!o.compareTag(vocab::kPlayer)) return;
    // A is tested first, and with neither flag set the entry is ignored.
    if (A) {
        if (auto* t = gameObject().getComponentInParent<Teleport>()) t->TeleportAToB(o);
    } else if (B) {
        if (auto* t = gameObject().getComponentInParent<Teleport>()) t->TeleportBToA(o);
    }
}

} // namespace pf
