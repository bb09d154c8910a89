/*
 * Supplies the press, double-tap and drag steps that the obstacle behaviours call from their
 * pointer events and from update. Nothing is kept here between calls: hold time, click count, grab
 * offset and box limits all come from the caller. A press stores the offset, countHold builds up
 * the time, and drag then runs every frame until the release, when the caller has to restore the
 * time scale and the tint.
 */
#include "flip/ObstacleHandling.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flip/FlipSupport.h"

namespace pf::obstacle {

void countHold(GameObject& obstacle, float& tappedTime) {
    Game& g = obstacle.game();
    if (!g.input().pointerHeld()) return;
    if (Collider2D* c = g.physics().overlapPoint(g.pointerWorld());
        c && c->gameObject().name() == obstacle.name())
        tappedTime += g.deltaTime();
}

bool doubleTap(Game& g, float& click, float& clickTime) {
    if (click == 1) {
        if (clickTime < kDoubleTapWindow) clickTime += g.deltaTime();
        // A lone press expires here: after 0.5 s the count and the time both return to zero.
        if (clickTime >= kDoubleTapWindow) click = clickTime = 0;
    } else if (click == 2) {
        if (clickTime < kDoubleTapWindow) {
            // clickTime is kept: the next double tap has what is left of this window.
            click = 0;
            return true;
        }
        click = clickTime = 0;
    }
    return false;
}

void turnOver(GameObject& o) {
    Vec3 e = o.localEulerAngles();
    o.setLocalEulerAngles({e.x, e.y, e.z + 180});
}

void tintBox(GameObject& box, Color c) {
    auto* sr = box.getComponent<SpriteRenderer>();
    if (!sr) throw MissingReference("the obstacle's background has no SpriteRenderer");
    sr->color = c;
}

void drag(GameObject& obstacle, GameObject& box, Vec3 finPos, float xMin, float xMax, float yMin,
          float yMax) {
    Game& g = obstacle.game();
    g.setTimeScale(kDragSpeed);
    tintBox(box, kBoxDragged);
    Vec3 p = flip::pointerPoint(g) - finPos;
    obstacle.setPosition(p);
    p = obstacle.position();
    // With xMin -2 and xMax 2, a pointer that asks for 3.5 leaves the obstacle at 2.
    p.x = std::min(std::max(p.x, xMin), xMax);
    p.y = std::min(std::max(p.y, yMin), yMax);
    obstacle.setPosition(p);
}

std::string checkBox(float xMin, float xMax, float yMin, float yMax) {
    // The negated test also rejects NaN limits; equal limits pass and pin that axis.
    if (!(xMin <= xMax)) return fmt::format("xMin ({}) must not be above xMax ({})", xMin, xMax);
    if (!(yMin <= yMax)) return fmt::format("yMin ({}) must not be above yMax ({})", yMin, yMax);
    return {};
}

Vec3 grabOffset(GameObject& obstacle) {
    return flip::pointerPoint(obstacle.game()) - obstacle.position();
}

void playTap(Game& g) {
    flip::play(flip::audio(g).Tap);
}

} // namespace pf::obstacle
