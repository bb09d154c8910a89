/*
 * Watches the current launcher's Trajectory and acts once its thrown ball has left the camera's
 * view. The ball is destroyed and counted off in the level manager, then either the turns end or a
 * new launcher is built from the template. The old launcher's dots are taken over before it is
 * destroyed, so they outlive it.
 */
#include "launchers/ThrowTurns.h"

#include <cmath>

#include "core/GameManagerNew.h"
#include "core/Vocabulary.h"
#include "engine/Camera.h"
#include "engine/Game.h"
#include "engine/render/SpriteRenderer.h"
#include "launchers/Trajectory.h"

namespace pf {

namespace {
constexpr float kHintAlpha = 0.3f;
} // namespace

void ThrowTurns::start() {
    gm = game().findComponentWithTag<GameManagerNew>(vocab::kGameManager);
}

bool ThrowTurns::offScreen(Vec3 p) {
    const Camera* cam = game().mainCamera();
    if (!cam) return false;
    Vec2 c = cam->gameObject().position().xy();
    // There is no test against the top edge, since a high throw can still fall back into view.
    // With the camera at y 0, a half-height of 5 and a margin of 0.5, a ball is gone below -5.5.
    return p.y < c.y - cam->orthographicSize - margin || std::abs(p.x - c.x) > cam->halfWidth() + margin;
}

void ThrowTurns::update() {
    auto* t = launcher ? launcher->getComponent<Trajectory>() : nullptr;
    if (!t || !t->isBallThrown || !t->ball || !offScreen(t->ball->position())) return;
    game().destroy(*t->ball);
    gm->noOfBalls -= 1;
    if (gm->noOfPins <= 0 || gm->noOfBalls <= 0) {
        // With no launcher, later updates stop at the first check, so no further ball is counted
        // off.
        launcher = nullptr;
        return;
    }
    for (auto& dot : hint)
        if (dot) game().destroy(*dot);
    hint = t->trajectoryPoints;
    for (auto& dot : hint)
        if (auto* s = dot ? dot->getComponent<SpriteRenderer>() : nullptr) s->color.a = kHintAlpha;
    // The old launcher is kept by reference because its position and parent are needed after the
    // new one is requested; it goes last.
    GameObject& old = *launcher;
    launcher = game().instantiate(launcherTemplate, old.position(), Vec3{}, old.parent());
    game().destroy(old);
}

} // namespace pf
