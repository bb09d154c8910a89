/*
 * Disables the zone's CircleCollider2D when a player object enters and has truekarega() enable it
 * again a second later. A zone without that collider throws before the reopening is scheduled.
 */
#include "flip/GravityScript.h"

#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/physics/CircleCollider2D.h"

namespace pf {

namespace {
constexpr float kShutFor = 1;

CircleCollider2D& zoneOf(GameObject& o) {
    if (auto* c = o.getComponent<CircleCollider2D>()) return *c;
    throw MissingReference("the gravity zone has no CircleCollider2D");
}
} // namespace

void GravityScript::onTriggerEnter(Collider2D& other) {
    if (!other.gameObject().compareTag(vocab::kPlayer)) return;
    zoneOf(gameObject()).setEnabled(false);
    invoke("truekarega", kShutFor);
}

void GravityScript::truekarega() {
    zoneOf(gameObject()).setEnabled(true);
}

} // namespace pf
