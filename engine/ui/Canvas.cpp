/*
 * Finds what a press lands on in one UI tree and decides whether the gesture becomes a button
 * click or a scroll drag. pointerPressed() remembers the nearest button and scroll view,
 * pointerMoved() hands the gesture to the scroll view once it has travelled far enough, and
 * pointerReleased() ends the drag or clicks. They share the remembered press, which is cleared on
 * release and when the canvas is switched off.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <functional>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"

namespace pf {

namespace {

// How far (in reference pixels) a press must travel before it becomes a drag of a scroll view.
constexpr float kDragThreshold = 12.0f;

// Fills `out` even when there is no overlap, with sizes cut to zero; rectangles that merely touch
// count as not overlapping.
bool intersect(const ScreenRect& a, const ScreenRect& b, ScreenRect& out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.right(), b.right()), y1 = std::min(a.top(), b.top());
    out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return out.w > 0 && out.h > 0;
}

bool takesPresses(const GameObject& o) {
    if (auto* b = o.getComponent<UIButton>(); b && b->isActiveAndEnabled()) return true;
    for (auto* img : o.getComponents<UIImage>())
        if (img->isActiveAndEnabled() && img->raycastTarget) return true;
    return false;
}

} // namespace

float Canvas::scaleFactor() const {
    // Between fitting the width and fitting the height, so other shapes neither crop nor shrink too much.
    const Game& g = game();
    // The geometric mean of the two ratios: a 2160 × 1920 screen gives sqrt(2 × 1), about 1.41.
    return std::sqrt(static_cast<float>(g.screenWidth()) / kReferenceWidth *
                     static_cast<float>(g.screenHeight()) / kReferenceHeight);
}

ScreenRect Canvas::screenRect() const {
    return {0, 0, static_cast<float>(game().screenWidth()), static_cast<float>(game().screenHeight())};
}

RectTransform* Canvas::raycast(Vec2 screen) const {
    RectTransform* hit = nullptr;
    std::function<void(GameObject&, const ScreenRect&)> visit = [&](GameObject& o, const ScreenRect& clip) {
        if (!o.activeInHierarchy()) return;
        ScreenRect inner = clip;
        if (auto* rt = o.getComponent<RectTransform>()) {
            ScreenRect r = rt->screenRect();
            // Later visits overwrite earlier hits, so children win over parents and later siblings
            // over earlier ones. The element itself is tested against the outer clip; its scroll
            // view narrows only what its children get.
            if (takesPresses(o) && r.contains(screen) && clip.contains(screen)) hit = rt;
            if (auto* sr = o.getComponent<ScrollRect>();
                sr && sr->isActiveAndEnabled() && !intersect(clip, r, inner))
                return;
        }
        // A nested canvas is skipped because it registers as a pointer target of its own.
        for (auto* c : o.children())
            if (!c->getComponent<Canvas>()) visit(*c, inner);
    };
    visit(gameObject(), screenRect());
    return hit;
}

UIButton* Canvas::pressedButton() const {
    return pressed_.get();
}

bool Canvas::pointerPressed(Vec2 screen) {
    pressed_ = nullptr;
    scroll_ = nullptr;
    dragging_ = false;
    RectTransform* hit = raycast(screen);
    if (!hit) return false;
    GameObject& o = hit->gameObject();
    for (GameObject* p = &o; p; p = p->parent()) {
        if (auto* b = p->getComponent<UIButton>(); b && b->isActiveAndEnabled() && !pressed_) {
            pressed_ = b;
            // A button that is not interactable still absorbs the press, but with this flag false
            // the release does not click it.
            b->pressed_ = b->interactable;
        }
        if (auto* s = p->getComponent<ScrollRect>(); s && s->isActiveAndEnabled() && !scroll_) scroll_ = s;
        if (p == &gameObject()) break;
    }
    pressAt_ = screen;
    return true;
}

void Canvas::pointerMoved(Vec2 screen) {
    ScrollRect* s = scroll_.get();
    if (!s) return;
    if (!dragging_) {
        if (distance(screen, pressAt_) < kDragThreshold * scaleFactor()) return;
        dragging_ = true;
        // The drag belongs to the scroll view now; the button under it no longer clicks.
        if (UIButton* b = pressed_.get()) b->pressed_ = false;
        pressed_ = nullptr;
        // Starts from the press point, so the drag() below also covers the distance travelled
        // before the threshold.
        s->beginDrag(pressAt_);
    }
    s->drag(screen);
}

void Canvas::pointerReleased(Vec2 screen) {
    if (dragging_) {
        if (ScrollRect* s = scroll_.get()) s->endDrag(screen);
    } else if (UIButton* b = pressed_.get()) {
        bool wasPressed = b->pressed_;
        b->pressed_ = false;
        auto* rt = b->gameObject().getComponent<RectTransform>();
        // Sliding off the button before letting go cancels the click.
        bool over = rt && rt->screenRect().contains(screen);
        if (wasPressed && over) b->click();
    }
    pressed_ = nullptr;
    scroll_ = nullptr;
    dragging_ = false;
}

void Canvas::onActiveChanged(bool active) {
    if (active) {
        game().addPointerTarget(this);
    } else {
        game().removePointerTarget(this);
        // A press cut short by switching off ends without a click.
        if (UIButton* b = pressed_.get()) b->pressed_ = false;
        pressed_ = nullptr;
        scroll_ = nullptr;
        dragging_ = false;
    }
}

void Canvas::onRemoved() {
    game().removePointerTarget(this);
}

} // namespace pf
