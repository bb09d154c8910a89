/*
 * Passes the flip level when this ball touches the goal, by trigger or by solid contact, as long
 * as `comp` on the live PlayerScript is still false. Both paths end in pass(), which plays two
 * sounds, sets PowerComp and then calls Levelpaar() on that PlayerScript. Touching the camera's
 * object destroys the ball before its lifetime runs out.
 */
#include "flip/BallPowerScript.h"

#include "core/Vocabulary.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flip/FlipSupport.h"
#include "flip/PlayerScript.h"

namespace pf {

namespace {
constexpr float kLifetime = 2.5f;
}

void BallPowerScript::start() {
    game().destroy(gameObject(), kLifetime);
}

void BallPowerScript::pass() {
    AudioManager& a = flip::audio(game());
    flip::play(a.CompSound1);
    flip::play(a.Success);
    PlayerScript& ball = flip::firstLive<PlayerScript>(game(), "PlayerScript");
    ball.PowerComp = true;
    ball.Levelpaar();
}

void BallPowerScript::onTriggerEnter(Collider2D& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag(vocab::kGoal) && !flip::firstLive<PlayerScript>(game(), "PlayerScript").comp)
        pass();
    else if (o.compareTag(vocab::kMainCamera))
        game().destroy(gameObject());
}

void BallPowerScript::onCollisionEnter(const Collision2D& c) {
    GameObject& o = *c.gameObject;
    if (o.compareTag(vocab::kGoal) && !flip::firstLive<PlayerScript>(game(), "PlayerScript").comp) {
        if (auto* sr = o.getComponent<SpriteRenderer>()) sr->color = Color::red();
        // front() on an empty list is undefined behaviour, so without contacts the effect is
        // skipped and pass() still runs.
        if (!c.contacts.empty()) {
            GameObject* hit = game().instantiate(hitImpact, Vec3(c.contacts.front()), Vec3{});
            hit->setLocalScale({2, 2, 2});
        }
        pass();
    } else if (o.compareTag(vocab::kMainCamera)) {
        game().destroy(gameObject());
    }
}

} // namespace pf
