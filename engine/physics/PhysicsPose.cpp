/*
 * Moves poses between objects and 2D physics: world position and z angle out to an object, and a
 * collider's local axes into a body's unscaled frame.
 */
#include "engine/physics/PhysicsPose.h"

#include <cmath>

namespace pf {

float objectAngle(const GameObject& o) {
    return o.parent() ? o.eulerAngles().z : o.localEulerAngles().z;
}

void writeObjectPose(GameObject& o, Vec2 p, float angle) {
    if (!o.parent()) {
        Vec3 lp = o.localPosition();
        if (lp.x != p.x || lp.y != p.y) o.setLocalPosition({p.x, p.y, lp.z});
        Vec3 e = o.localEulerAngles();
        if (e.z != angle) o.setLocalEulerAngles({e.x, e.y, angle});
        return;
    }
    // Read before the position is written: the world rotation does not depend on it, and the world
    // pose is worked out once instead of twice.
    Vec3 wp = o.position();
    Vec3 we = o.eulerAngles();
    if (wp.x != p.x || wp.y != p.y) o.setPosition({p.x, p.y, wp.z});
    // Compared modulo a full turn: 350 and -10 differ by 360, whose remainder is 0, so nothing is
    // written.
    if (std::abs(std::remainder(we.z - angle, 360.0f)) > 1e-4f) o.setEulerAngles({we.x, we.y, angle});
}

Collider2D::ShapeFrame shapeFrame(const GameObject& c, const GameObject& b) {
    Collider2D::ShapeFrame f;
    Vec3 s = c.lossyScale();
    f.radiusScale = std::max(std::abs(s.x), std::abs(s.y));
    // On the body's own object position and rotation cancel, leaving only the scale, whose sign is
    // kept for mirrored shapes.
    if (&c == &b) {
        f.origin = {0, 0};
        f.ex = {s.x, 0};
        f.ey = {0, s.y};
        return f;
    }
    Vec2 bp = b.position().xy();
    float a = -objectAngle(b) * kDeg2Rad;
    float ca = std::cos(a), sa = std::sin(a);
    auto toBody = [&](Vec3 local) {
        Vec2 w = c.transformPoint(local).xy() - bp;
        return Vec2{ca * w.x - sa * w.y, sa * w.x + ca * w.y};
    };
    f.origin = toBody({0, 0, 0});
    // Less the origin, this is a pure direction: local (x, y) lands at origin + x * ex + y * ey.
    f.ex = toBody({1, 0, 0}) - f.origin;
    f.ey = toBody({0, 1, 0}) - f.origin;
    return f;
}

} // namespace pf
