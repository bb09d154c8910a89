/*
 * Value types for positions, colours and rotations, with the float arithmetic that goes with them.
 * The operators take and return copies, except the compound assignments, which change the left
 * side in place. The vector and colour types compare with a tolerance, while sameBits compares
 * exact representations and suits remembered conversion results. Interpolation clamps its
 * parameter first, so it does not extrapolate.
 */
#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace pf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
/// Two vectors or colours are equal when the sum of their squared differences is below this.
inline constexpr float kEqualityEpsilon = 9.99999944e-11f;

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
// A t outside 0 to 1 stops at an end: lerp(2, 6, 1.5) uses t = 1 and gives 6. With a and b far
// apart in size, rounding in b - a can make the result at t = 1 differ slightly from b.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Divides without a check, so a zero s gives infinities or NaN; normalized() tests the length
    // before it comes here.
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    [[nodiscard]] float sqrMagnitude() const { return x * x + y * y; }
    [[nodiscard]] float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit vector in the same direction; the zero vector stays zero.
    [[nodiscard]] Vec2 normalized() const {
        float m = magnitude();
        // The limit applies to the length, not its square. It avoids dividing by zero, and it also
        // turns tiny non-zero vectors into zero: (0.000001, 0) comes back as (0, 0).
        return m > 1e-5f ? *this / m : Vec2{};
    }
    // The tolerance is on the squared distance, so points up to about 0.00001 apart are equal: a
    // gap of 0.000005 squares to 2.5e-11 and passes, 0.00002 squares to 4e-10 and fails. Equality
    // is therefore not transitive, and a vector holding NaN is unequal even to itself.
    bool operator==(Vec2 o) const { return (*this - o).sqrMagnitude() < kEqualityEpsilon; }
    bool operator!=(Vec2 o) const { return !(*this == o); }
};
inline Vec2 operator*(float s, Vec2 v) { return v * s; }
inline float distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    t = clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands at z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    [[nodiscard]] Vec2 xy() const { return {x, y}; }
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    [[nodiscard]] float sqrMagnitude() const { return x * x + y * y + z * z; }
    [[nodiscard]] float magnitude() const { return std::sqrt(sqrMagnitude()); }
    [[nodiscard]] Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vec3{};
    }
    bool operator==(Vec3 o) const { return (*this - o).sqrMagnitude() < kEqualityEpsilon; }
    bool operator!=(Vec3 o) const { return !(*this == o); }
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }
inline Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
// Order matters, since swapping the arguments flips the sign: (1, 0, 0) with (0, 1, 0) gives (0,
// 0, 1).
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Alpha counts as much as the other channels, so black() and clear() differ although their r,
    // g and b match.
    bool operator==(Color o) const {
        float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
        return dr * dr + dg * dg + db * db + da * da < kEqualityEpsilon;
    }
    bool operator!=(Color o) const { return !(*this == o); }
};
// Alpha is blended separately and not multiplied in: halfway from red() to clear() is (0.5, 0, 0,
// 0.5), so the red fades along with the opacity.
inline Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// Rotation; objects store Euler angles in degrees, applied z, then x, then y.
struct Quat {
    // The default, w = 1 with the rest zero, is the identity: multiplying by it changes nothing.
    float x = 0, y = 0, z = 0, w = 1;
    static Quat fromEuler(Vec3 deg);
    [[nodiscard]] Vec3 toEuler() const;
    // The Hamilton product, which depends on order: (1, 0, 0, 0) times (0, 1, 0, 0) gives z = 1,
    // the reverse gives z = -1.
    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Negating x, y and z gives the inverse only at unit length, as there is no division by the
    // squared length here.
    [[nodiscard]] Quat inverse() const { return {-x, -y, -z, w}; }
    [[nodiscard]] Vec3 rotate(Vec3 v) const;
};

// Bit for bit, for remembering the result of a conversion: it is a function of its input's bits, and
// there -0 and 0 (or two NaNs) differ.
inline bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
inline bool sameBits(Vec2 a, Vec2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }
inline bool sameBits(Vec3 a, Vec3 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z); }
// A quaternion and its negation stand for the same rotation but count as different here.
inline bool sameBits(Quat a, Quat b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w); }

} // namespace pf
