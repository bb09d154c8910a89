/*
 * Converts between Euler angles in degrees and quaternions, and turns vectors by them; toEuler and
 * rotate count on unit length.
 */
#include "engine/Math.h"

namespace pf {

Quat Quat::fromEuler(Vec3 deg) {
    auto axis = [](float ax, float ay, float az, float angleDeg) {
        float h = angleDeg * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return Quat{ax * s, ay * s, az * s, std::cos(h)};
    };
    // Applied to a vector: z first, then x, then y.
    return axis(0, 1, 0, deg.y) * axis(1, 0, 0, deg.x) * axis(0, 0, 1, deg.z);
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler for the y * x * z order.
    float sinX = 2.0f * (w * x - y * z);
    float ex;
    // With x near ±90 degrees, y and z turn about the same axis, so y takes the whole turn: (90,
    // 30, 10) comes back as (90, 20, 0).
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(kPi / 2, sinX);
        float ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
        return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), 0.0f};
    }
    ex = std::asin(sinX);
    float ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    float ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    auto wrap = [](float d) {
        d *= kRad2Deg;
        if (d < 0) d += 360.0f;
        // A tiny negative angle plus 360 can round to 360 itself; this makes it 0.
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Vec3 Quat::rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

} // namespace pf
