/*
 * Moves a content rectangle inside a view by drag, wheel and fling, all through moveContent(),
 * which then clamps the content to the view. beginDrag(), drag() and endDrag() have to come in
 * that order. The velocity that drag() builds up is what frameTick() later spends.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Game.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace pf {

namespace {
float canvasScale(const Component& c) {
    Canvas* cv = c.gameObject().getComponentInParent<Canvas>();
    return cv ? cv->scaleFactor() : 1.0f;
}
} // namespace

void ScrollRect::beginDrag(Vec2 screen) {
    dragging_ = true;
    lastPointer_ = screen;
    velocity_ = {};
}

void ScrollRect::drag(Vec2 screen) {
    if (!dragging_) return;
    // Turns screen pixels into reference pixels: 30 pixels at scale 1.5 move the content by 20.
    Vec2 delta = (screen - lastPointer_) / canvasScale(*this);
    lastPointer_ = screen;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    moveContent(delta);
    // The fling speed follows the recent drag speed, smoothed over a few frames.
    float dt = std::max(1e-4f, game().time().unscaledDeltaTime);
    // A frame of 0.016 s gives the new speed a weight of 0.16. The floor on dt avoids a division
    // by zero.
    velocity_ = lerp(velocity_, delta / dt, dt * 10.0f);
}

void ScrollRect::endDrag(Vec2 screen) {
    // Has to run while dragging_ is still set, as drag() ignores the call otherwise.
    drag(screen);
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollRect::frameTick(float) {
    if (float notches = game().input().wheel(); notches != 0 && !dragging_) {
        auto* view = gameObject().getComponent<RectTransform>();
        if (view && view->screenRect().contains(game().input().pointerScreen())) {
            velocity_ = {};
            // Turning the wheel away brings what lies above into view.
            moveContent({horizontal && !vertical ? notches * wheelStep : 0.0f, vertical ? -notches * wheelStep : 0.0f});
            return;
        }
    }
    if (dragging_ || !inertia) return;
    // Below one reference pixel per second the fling ends.
    if (velocity_.sqrMagnitude() < 1.0f) {
        velocity_ = {};
        return;
    }
    // Scrolling keeps its pace when the game is slowed or paused.
    float dt = game().time().unscaledDeltaTime;
    // The power makes the slowdown independent of frame rate: at rate 0.25, two frames of 0.5 s
    // each halve the speed, leaving the same quarter as one frame of 1 s.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    moveContent(velocity_ * dt);
}

void ScrollRect::moveContent(Vec2 d) {
    RectTransform* c = content.get();
    if (!c) return;
    c->anchoredPosition += d;
    clampContent();
}

void ScrollRect::clampContent() {
    RectTransform* c = content.get();
    auto* view = gameObject().getComponent<RectTransform>();
    if (!c || !view) return;
    ScreenRect cr = c->screenRect(), vr = view->screenRect();
    float s = canvasScale(*this);
    auto fit = [](float lo, float hi, float vlo, float vhi) {
        // Content larger than the view must cover it; smaller content must stay inside it.
        if (hi - lo >= vhi - vlo) {
            if (lo > vlo) return vlo - lo;
            if (hi < vhi) return vhi - hi;
        } else {
            if (lo < vlo) return vlo - lo;
            if (hi > vhi) return vhi - hi;
        }
        return 0.0f;
    };
    // fit() returns a shift in screen pixels: in a view from 0 to 100, content from 20 to 300
    // gives -20 and content from -10 to 40 gives 10.
    float dx = horizontal ? fit(cr.x, cr.right(), vr.x, vr.right()) : 0.0f;
    float dy = vertical ? fit(cr.y, cr.top(), vr.y, vr.top()) : 0.0f;
    // Reaching an edge also stops the fling on that axis.
    if (dx != 0) velocity_.x = 0;
    if (dy != 0) velocity_.y = 0;
    c->anchoredPosition += Vec2{dx, dy} / s;
}

std::string ScrollRect::validate() const {
    if (decelerationRate < 0 || decelerationRate > 1)
        return fmt::format("decelerationRate must lie between 0 and 1, got {}", decelerationRate);
    return {};
}

} // namespace pf
