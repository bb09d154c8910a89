/*
 * Turns an authored point list into a Box2D polygon by way of a convex hull. The same hull helper
 * serves both validation, which rejects points the hull would drop, and shape building, which uses
 * whatever hull is left.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>
#include <fmt/format.h>

namespace pf {

namespace {

// Twice the signed area of the triangle o, a, b: positive for a left turn. With (0,0), (1,0),
// (0,1) it gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull (monotone chain), points closer than Box2D welds them merged first; empty when the
// outline has no area Box2D would accept.
std::vector<Vec2> hullOf(std::vector<Vec2> pts) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<Vec2> unique;
    for (Vec2 p : pts)
        if (std::none_of(unique.begin(), unique.end(),
                         [&](Vec2 q) { return (p - q).sqrMagnitude() < weld * weld; }))
            unique.push_back(p);
    if (unique.size() < 3) return {};
    std::sort(unique.begin(), unique.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> h(2 * unique.size());
    size_t k = 0;
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], unique[i]) <= 0)
            --k;
        h[k++] = unique[i];
    }
    // The upper chain runs back from the last point; t stops it from popping points of the
    // finished lower chain.
    for (size_t i = unique.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], unique[i - 1]) <= 0)
            --k;
        h[k++] = unique[i - 1];
    }
    // The upper chain ends on the starting point again, so that duplicate is cut off.
    h.resize(k - 1);
    if (h.size() < 3) return {};
    float area = 0;
    for (size_t i = 0; i < h.size(); ++i)
        area += cross({0, 0}, h[i], h[(i + 1) % h.size()]);
    return area * 0.5f > 1e-6f ? h : std::vector<Vec2>{};
}

} // namespace

void PolygonCollider2D::setPoints(std::vector<Vec2> p) {
    points_ = std::move(p);
    shapeChanged();
}

std::string PolygonCollider2D::validate() const {
    if (points_.size() < 3 || points_.size() > kMaxPoints)
        return fmt::format("points must hold 3 to {} points, got {}", kMaxPoints, points_.size());
    for (Vec2 p : points_)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "points must be finite numbers";
    if (hullOf(points_).size() != points_.size())
        return "points must outline a convex shape with an area, without repeats";
    return validateBase();
}

void PolygonCollider2D::makeShapes(const ShapeFrame& f, ShapeList& out) const {
    // setPoints() stores any list, so the limit is checked again before Box2D's fixed-size polygon
    // is filled.
    if (points_.size() > kMaxPoints) return;
    std::vector<Vec2> pts;
    for (Vec2 p : points_)
        pts.push_back(f.apply(offset() + p));
    // Built after the frame is applied, because shrinking can bring points within the weld
    // distance.
    std::vector<Vec2> hull = hullOf(pts);
    if (hull.empty()) return;
    std::vector<b2Vec2> v;
    for (Vec2 p : hull)
        v.push_back({p.x, p.y});
    auto poly = std::make_unique<b2PolygonShape>();
    poly->Set(v.data(), static_cast<int32>(v.size()));
    out.push_back(std::move(poly));
}

} // namespace pf
