/*
 * Checks a polyline and turns it into one Box2D edge per segment, in the carrying body's frame.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <cmath>

#include <box2d/box2d.h>
#include <fmt/format.h>

namespace pf {

void EdgeCollider2D::setPoints(std::vector<Vec2> p) {
    points_ = std::move(p);
    shapeChanged();
}

std::string EdgeCollider2D::validate() const {
    if (points_.size() < 2) return fmt::format("points must hold at least 2 points, got {}", points_.size());
    for (Vec2 p : points_)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "points must be finite numbers";
    for (size_t i = 1; i < points_.size(); ++i)
        if (distance(points_[i], points_[i - 1]) <= b2_linearSlop)
            return fmt::format("points {} and {} are too close together", i - 1, i);
    return validateBase();
}

// Box2D's chains collide on one side only; separate two-sided edges collide from both.
void EdgeCollider2D::makeShapes(const ShapeFrame& f, ShapeList& out) const {
    if (points_.empty()) return;
    Vec2 prev = f.apply(offset() + points_[0]);
    for (size_t i = 1; i < points_.size(); ++i) {
        Vec2 p = f.apply(offset() + points_[i]);
        // validate() measured the authored points; here the spacing is tested after the frame is
        // applied. A skipped point leaves prev in place, so short steps add up: with a slop of
        // 0.005, points at 0, 0.004 and 0.008 give one edge from 0 to 0.008.
        if (distance(p, prev) <= b2_linearSlop) continue;
        auto e = std::make_unique<b2EdgeShape>();
        e->SetTwoSided({prev.x, prev.y}, {p.x, p.y});
        out.push_back(std::move(e));
        prev = p;
    }
}

} // namespace pf
