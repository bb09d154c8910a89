/*
 * While the pin on its object is not dead, tests the stretch of flight that thrown balls covered
 * this frame against the ring; the first to pass knocks the pin and ends the search.
 */
#include "launchers/Hoop.h"

#include <algorithm>

#include "core/Pins.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody3D.h"

namespace pf {

void Hoop::start() {
    pin = gameObject().getComponent<Pins>();
}

bool Hoop::passesWithin(Vec2 a, Vec2 b, Vec2 c, float r) {
    Vec2 ab = b - a;
    float len2 = dot(ab, ab);
    // A zero-length segment takes t = 0, which avoids dividing by zero and tests the point a
    // itself.
    float t = len2 > 0 ? std::clamp(dot(c - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - c).sqrMagnitude() <= r * r;
}

void Hoop::lateUpdate() {
    if (pin->dead) return;
    const Vec2 centre = gameObject().position().xy();
    for (GameObject* o : game().findAllWithTag(vocab::kPlayer)) {
        auto* body = o->getComponent<Rigidbody3D>();
        if (!body || !o->activeInHierarchy()) continue;
        // Where the ball was a frame ago: fast throws cover more than a ring's width per frame.
        Vec2 now = o->position().xy();
        // At 12 units/s and a 1/60 s frame, the segment tested is 0.2 units long.
        Vec2 before = now - body->velocity().xy() * game().deltaTime();
        if (!passesWithin(before, now, centre, radius)) continue;
        pin->ColorChange();
        if (auto* s = gameObject().getComponent<AudioSource>()) s->play();
        return;
    }
}

} // namespace pf
