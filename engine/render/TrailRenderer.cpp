/*
 * Each tick expires old trail points from the front, then adds the object's position if the trail
 * is emitting and has moved far enough.
 */
#include "engine/render/TrailRenderer.h"

#include <fmt/format.h>

#include "engine/Game.h"

namespace pf {

void TrailRenderer::clear() {
    points_.clear();
    first_ = 0;
}

float TrailRenderer::age(const Point& p) const {
    return static_cast<float>(game().time().time - p.born);
}

void TrailRenderer::onActiveChanged(bool active) {
    // A trail switched back on must not draw a streak from where the object was before.
    clear();
}

void TrailRenderer::frameTick(float) {
    const double now = game().time().time;
    while (first_ < points_.size() && now - points_[first_].born > time)
        ++first_;
    if (first_ == points_.size()) clear();
    if (!emitting) return;
    Vec2 here = gameObject().position().xy();
    // An expired trail was emptied just above, so the size test must come first: it keeps back()
    // from being called on an empty list.
    if (first_ == points_.size() || distance(points_.back().position, here) >= minVertexDistance) {
        // Expired points are erased only when the next push would reallocate, so their room is
        // reused without shifting the list every tick.
        if (first_ > 0 && points_.size() == points_.capacity()) {
            points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(first_));
            first_ = 0;
        }
        points_.push_back({here, now});
    }
}

std::string TrailRenderer::validate() const {
    // Written as a negation so that NaN is rejected too; the drawer divides ages by this value.
    if (!(time > 0)) return fmt::format("time must be positive, got {}", time);
    if (startWidth < 0 || endWidth < 0)
        return fmt::format("widths must not be negative, got {} and {}", startWidth, endWidth);
    if (minVertexDistance < 0)
        return fmt::format("minVertexDistance must not be negative, got {}", minVertexDistance);
    return {};
}

} // namespace pf
