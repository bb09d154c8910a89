/*
 * Runs two separate delays from start, one for the push and one for the whole object, so the
 * visible effect outlasts the force by 2.9 seconds.
 */
#include "mechanisms/ExplosionDestroy.h"

#include "engine/Game.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PointEffector2D.h"

namespace pf {

void ExplosionDestroy::start() {
    endPush();
    game().destroy(gameObject(), kLifetime);
}

Routine ExplosionDestroy::endPush() {
    co_await wait(kPushTime);
    if (auto* c = gameObject().getComponent<CircleCollider2D>()) game().destroy(*c);
    if (auto* p = gameObject().getComponent<PointEffector2D>()) game().destroy(*p);
}

} // namespace pf
