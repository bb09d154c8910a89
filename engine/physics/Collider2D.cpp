/*
 * Holds a collider's settings and passes changes on to the physics world. Trigger state, friction
 * and bounciness are written straight to the live fixtures, while offset and density go through
 * shapeChanged, which hands the work to Physics2D. Before the collider has a carrier body, setters
 * just store the value. With no fixtures, the point and bounds queries return false and zero
 * corners.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include <box2d/box2d.h>
#include <fmt/format.h>

#include "engine/Game.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace pf {

Collider2D::~Collider2D() = default;

Physics2D* Collider2D::physics() const {
    return attached() ? &game().physics() : nullptr;
}

// The vector limits are on squared length, so 1e-9 allows a drift of about 0.00003 units;
// radiusScale is compared directly against 0.00001.
bool Collider2D::ShapeFrame::near(const ShapeFrame& o) const {
    constexpr float eps = 1e-9f;
    return (origin - o.origin).sqrMagnitude() < eps && (ex - o.ex).sqrMagnitude() < eps &&
           (ey - o.ey).sqrMagnitude() < eps && std::abs(radiusScale - o.radiusScale) < 1e-5f;
}

void Collider2D::onActiveChanged(bool) {
    if (Physics2D* p = physics()) p->colliderActiveChanged(*this);
}

void Collider2D::onRemoved() {
    if (Physics2D* p = physics()) p->colliderRemoved(*this);
}

void Collider2D::onHierarchyChanged() {
    shapeChanged();
}

void Collider2D::shapeChanged() {
    if (Physics2D* p = physics(); p && carrier_) p->colliderChanged(*this);
}

void Collider2D::setTrigger(bool t) {
    if (isTrigger_ == t) return;
    isTrigger_ = t;
    for (b2Fixture* f : fixtures_)
        f->SetSensor(t);
    if (Physics2D* p = physics(); p && t) p->colliderTriggerSet(*this);
}

void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    shapeChanged();
}

void Collider2D::setFriction(float f) {
    friction_ = f;
    for (b2Fixture* x : fixtures_)
        x->SetFriction(f);
}

void Collider2D::setBounciness(float b) {
    bounciness_ = b;
    for (b2Fixture* x : fixtures_)
        x->SetRestitution(b);
}

void Collider2D::setDensity(float d) {
    density_ = d;
    shapeChanged();
}

// Once a carrier is set, the cached rigidbody_ is the answer, and null then means static. Before
// that the hierarchy is searched, and a body already removed counts as none.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (carrier_) return rigidbody_;
    if (!attached()) return nullptr;
    Rigidbody2D* rb = gameObject().getComponentInParent<Rigidbody2D>();
    return rb && !rb->removed() ? rb : nullptr;
}

bool Collider2D::overlapPoint(Vec2 w) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({w.x, w.y})) return true;
    return false;
}

std::pair<Vec2, Vec2> Collider2D::bounds() const {
    if (fixtures_.empty()) return {};
    b2AABB box;
    // A fresh b2AABB holds no usable corners, so the first fixture's box is copied and later ones
    // are merged into it.
    bool first = true;
    for (b2Fixture* f : fixtures_) {
        b2AABB a;
        f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), 0);
        if (first)
            box = a;
        else
            box.Combine(a);
        first = false;
    }
    return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

std::string Collider2D::validateBase() const {
    // This must come first: NaN compares false with everything, so it would pass the negative
    // checks below.
    for (float v : {offset_.x, offset_.y, friction_, bounciness_, density_})
        if (!std::isfinite(v)) return "values must be finite numbers";
    if (friction_ < 0) return fmt::format("friction must not be negative, got {}", friction_);
    if (bounciness_ < 0) return fmt::format("bounciness must not be negative, got {}", bounciness_);
    if (density_ < 0) return fmt::format("density must not be negative, got {}", density_);
    return {};
}

std::string Collider2D::validate() const {
    return validateBase();
}

} // namespace pf
