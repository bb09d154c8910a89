/*
 * Watches the level's pins and holders and plays an effect when one changes state. start()
 * collects both lists once; lateUpdate() compares them with knocked_ and fixed_, so a pin or
 * holder sets off its effect a single time. The effects are coroutines spread over frames: popup()
 * runs on scaled time, shake() and slowDown() on unscaled time. slowDown() changes the time scale
 * of the whole game, which is why onDestroy() may have to restore it.
 */
#include "flow/HitFeedback.h"

#include <cmath>

#include "core/PinHolder.h"
#include "core/Pins.h"
#include "engine/Camera.h"
#include "engine/Game.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace pf {

namespace {
constexpr float kPopupSeconds = 0.8f;
constexpr float kPopupRise = 0.6f;
constexpr double kMergeSeconds = 0.35;
constexpr float kMergeDistance = 1.5f;
const Color kPopupColor{1.0f, 0.9f, 0.35f, 1};

bool knocked(const Pins& p) {
    return !p.checkGm || p.dead || (p.sr && p.sr->color == Color::red());
}

bool fixedInPlace(GameObject& holder) {
    auto* joint = holder.getComponent<FixedJoint2D>();
    // A joint already waiting for removal counts as broken, so the shake need not wait until the
    // component is gone.
    return joint && !joint->pendingRemoval();
}
} // namespace

void HitFeedback::start() {
    for (Pins* p : game().findObjectsOfType<Pins>())
        pins_.emplace_back(p);
    for (PinHolder* h : game().findObjectsOfType<PinHolder>()) {
        holders_.emplace_back(h);
        if (fixedInPlace(h->gameObject())) fixed_.insert(h->gameObject().id());
    }
}

void HitFeedback::lateUpdate() {
    int knockedNow = 0;
    int standing = 0;
    Vec3 where{};
    for (const Ref<Pins>& ref : pins_) {
        Pins* p = ref.get();
        // A pin that is gone or inactive is not counted as standing, so it cannot hold back the
        // slow-down.
        if (!p || !p->gameObject().activeInHierarchy()) continue;
        if (!knocked(*p)) {
            ++standing;
            continue;
        }
        // insert() reports true only for an id not yet in the set, so a pin that stays knocked is
        // counted once.
        if (knocked_.insert(p->gameObject().id()).second) {
            ++knockedNow;
            where += p->gameObject().position();
        }
    }
    // Pins knocked together, or within a moment of each other, share one pop-up.
    if (knockedNow > 0) {
        // The average position: pins at x 1 and x 3 put the pop-up at x 2.
        const Vec3 at = where / static_cast<float>(knockedNow);
        GameObject* last = lastPopup_.get();
        // The window runs from the pop-up's creation and a merge does not extend it. At 100 points
        // a pin, two pins and then a third nearby 0.2 seconds later turn "+200" into "+300".
        if (last && game().time().time - lastPopupAt_ < kMergeSeconds &&
            distance(at.xy(), lastPopupAtPin_.xy()) < kMergeDistance) {
            lastPopupPins_ += knockedNow;
            if (auto* t = last->getComponent<TextMesh>())
                t->text = "+" + std::to_string(pointsPerPin * lastPopupPins_);
        } else {
            lastPopupPins_ = knockedNow;
            lastPopupAt_ = game().time().time;
            lastPopupAtPin_ = at;
            popup(at, knockedNow);
        }
    }
    // Requires a pin knocked in this very frame, so a level that starts without pins is not
    // slowed.
    if (knockedNow > 0 && standing == 0 && !slowed_) {
        slowed_ = true;
        slowDown();
    }
    for (const Ref<PinHolder>& ref : holders_) {
        PinHolder* h = ref.get();
        if (!h) continue;
        const uint64_t id = h->gameObject().id();
        if (fixed_.count(id) && !fixedInPlace(h->gameObject())) {
            fixed_.erase(id);
            if (!shaking_) shake();
        }
    }
}

void HitFeedback::onDestroy() {
    // A time scale other than this class's own, such as 0 during a pause, is left alone.
    if (slowing_ && game().timeScale() == slowSpeed) game().setTimeScale(1);
}

Routine HitFeedback::popup(Vec3 at, int pins) {
    GameObject& o = game().createObject("Score Popup");
    auto& text = o.addComponent<TextMesh>();
    text.text = "+" + std::to_string(pointsPerPin * pins);
    text.fontSize = 0.26f;
    text.bold = true;
    text.color = kPopupColor;
    text.sortingOrder = 35;
    Ref<GameObject> self(&o);
    lastPopup_ = self;
    for (float t = 0; t < kPopupSeconds; t += game().deltaTime()) {
        // The object may be destroyed between frames, and text is part of it, so this check comes
        // before text is touched.
        GameObject* p = self.get();
        if (!p) co_return;
        const float k = t / kPopupSeconds;
        // The rise starts fast and eases out: at k = 0.5 it has covered 0.75 of kPopupRise, or
        // 0.45 units.
        p->setPosition({at.x, at.y + 0.35f + kPopupRise * (1 - (1 - k) * (1 - k)), 0});
        // Opaque for the first 60 percent, then a linear fade: k = 0.8 gives an alpha of 0.5.
        text.color.a = k < 0.6f ? 1.0f : 1.0f - (k - 0.6f) / 0.4f;
        co_await nextFrame();
    }
    if (GameObject* p = self.get()) game().destroy(*p);
}

Routine HitFeedback::shake() {
    shaking_ = true;
    for (float t = 0; t < shakeSeconds; t += game().time().unscaledDeltaTime) {
        if (Camera* cam = game().mainCamera()) {
            // The swing shrinks to nothing: with the default values, halfway through it is at most
            // 0.025 units on each axis.
            const float fade = 1 - t / shakeSeconds;
            cam->drawOffset = Vec2{std::sin(t * 97.0f), std::cos(t * 83.0f)} * (shakeSize * fade);
        }
        co_await nextFrame();
    }
    if (Camera* cam = game().mainCamera()) cam->drawOffset = {};
    shaking_ = false;
}

Routine HitFeedback::slowDown() {
    slowing_ = true;
    if (game().timeScale() == 1) game().setTimeScale(slowSpeed);
    // Unscaled time, and not while the pause panel holds the game.
    for (float t = 0; t < slowSeconds || game().timeScale() == 0;) {
        // A pause 0.2 seconds in leaves the remaining 0.4 of the default 0.6 seconds to run after
        // it.
        if (game().timeScale() != 0) t += game().time().unscaledDeltaTime;
        co_await nextFrame();
    }
    // If the scale was changed in the meantime, that newer value stands.
    if (game().timeScale() == slowSpeed) game().setTimeScale(1);
    slowing_ = false;
}

} // namespace pf
