/*
 * Computes where UI elements lie on the screen by recursing up the object tree to the canvas.
 * `layoutOf` and `parentLayout` call each other, passing down a rectangle and a pixel scale per
 * axis. Nothing is cached, so each query walks the ancestors again and sees changes at once.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Game.h"
#include "engine/ui/Canvas.h"

namespace pf {

Canvas* RectTransform::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

namespace {

struct Layout {
    ScreenRect rect;
    Vec2 scale; ///< screen pixels per reference pixel for this element's children, per axis
};

Layout layoutOf(const GameObject& o);

// The rectangle children are laid out in: the nearest ancestor's RectTransform, or the canvas.
Layout parentLayout(const GameObject& o) {
    // Ancestors with neither component are passed over, so their own position and scale have no
    // effect on the layout.
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        if (p->getComponent<Canvas>() || p->getComponent<RectTransform>()) return layoutOf(*p);
    }
    const Game& g = o.game();
    float s = static_cast<float>(g.screenHeight()) / Canvas::kReferenceHeight;
    return {{0, 0, static_cast<float>(g.screenWidth()), static_cast<float>(g.screenHeight())}, {s, s}};
}

Layout layoutOf(const GameObject& o) {
    if (auto* c = o.getComponent<Canvas>()) return {c->screenRect(), {c->scaleFactor(), c->scaleFactor()}};
    auto* rt = o.getComponent<RectTransform>();
    Layout parent = parentLayout(o);
    if (!rt) return parent;
    const ScreenRect& pr = parent.rect;
    float x0 = pr.x + rt->anchorMin.x * pr.w, x1 = pr.x + rt->anchorMax.x * pr.w;
    float y0 = pr.y + rt->anchorMin.y * pr.h, y1 = pr.y + rt->anchorMax.y * pr.h;
    Vec3 local = o.localPosition();
    Vec3 ls = o.localScale();
    float w = ((x1 - x0) + rt->sizeDelta.x * parent.scale.x) * ls.x;
    float h = ((y1 - y0) + rt->sizeDelta.y * parent.scale.y) * ls.y;
    // The pivot is placed first and the rectangle built around it. In a parent 1080 wide at scale
    // 1, centred anchors and pivot, position 20 and size 100 put the pivot at 560 and the left
    // edge at 510; a local scale of 2 moves the edge to 460, not the pivot.
    float px = x0 + (x1 - x0) * rt->pivot.x + (rt->anchoredPosition.x + local.x) * parent.scale.x;
    float py = y0 + (y1 - y0) * rt->pivot.y + (rt->anchoredPosition.y + local.y) * parent.scale.y;
    ScreenRect r{px - rt->pivot.x * w, py - rt->pivot.y * h, w, h};
    // A negative local scale gives a negative size; the edges are swapped so that `contains` and
    // the other rectangle helpers work.
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return {r, {parent.scale.x * std::abs(ls.x), parent.scale.y * std::abs(ls.y)}};
}

} // namespace

ScreenRect RectTransform::screenRect() const {
    return layoutOf(gameObject()).rect;
}

Vec2 RectTransform::unscaledScreenSize() const {
    if (gameObject().getComponent<Canvas>()) return {screenRect().w, screenRect().h};
    Layout parent = parentLayout(gameObject());
    const ScreenRect& pr = parent.rect;
    // Ancestors' scales still count, through parent.scale; only the element's own is left out.
    return {std::abs((anchorMax.x - anchorMin.x) * pr.w + sizeDelta.x * parent.scale.x),
            std::abs((anchorMax.y - anchorMin.y) * pr.h + sizeDelta.y * parent.scale.y)};
}

Vec2 RectTransform::rectSize() const {
    ScreenRect r = screenRect();
    Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.0f;
    // Only the canvas factor is divided out, so local scales remain in the result: size 100 at
    // local scale 2 reports 200. Without a canvas the size is in screen pixels.
    return {r.w / s, r.h / s};
}

void RectTransform::setParentKeepingPlace(GameObject* parent) {
    ScreenRect before = screenRect();
    gameObject().setParent(parent, false);
    ScreenRect after = screenRect();
    Vec2 scale = parentLayout(gameObject()).scale;
    // The pivot point is what stays put; the size follows the new parent's anchors.
    Vec2 pb{before.x + pivot.x * before.w, before.y + pivot.y * before.h};
    Vec2 pa{after.x + pivot.x * after.w, after.y + pivot.y * after.h};
    // The pixel offset is converted with the new parent's scale: a pivot that jumped from 300 to
    // 200 under scale 2 gets 50 added.
    anchoredPosition += Vec2{(pb.x - pa.x) / scale.x, (pb.y - pa.y) / scale.y};
}

std::string RectTransform::validate() const {
    for (Vec2 a : {anchorMin, anchorMax})
        if (a.x < 0 || a.x > 1 || a.y < 0 || a.y > 1)
            return fmt::format("anchors must lie between 0 and 1, got [{}, {}]", a.x, a.y);
    if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y)
        return fmt::format("anchorMin [{}, {}] must not exceed anchorMax [{}, {}]", anchorMin.x, anchorMin.y,
                           anchorMax.x, anchorMax.y);
    return {};
}

} // namespace pf
