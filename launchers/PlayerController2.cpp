/*
 * Turns a pointer stroke into a kick. A press starts SavePoints, which gathers points until update
 * clears mouseDown, then sets kicked and works out the heading and curveOffsets. The next update
 * consumes kicked and starts CurvedForce; updates without a new kick push along the heading. A tap
 * leaves a zero heading, so the steady push stops.
 */
#include "launchers/PlayerController2.h"

#include <fmt/format.h>

#include "engine/Game.h"
#include "engine/physics/Rigidbody2D.h"

namespace pf {

namespace {
std::string text(Vec2 v) {
    return fmt::format("({:.1f}, {:.1f})", v.x, v.y);
}

/// Points this close to the stroke's line (squared pixels) belong to no bulge.
constexpr float kBulgeThreshold = 100;
} // namespace

void PlayerController2::start() {
    mouseDown = false;
    rb = gameObject().getComponent<Rigidbody2D>();
}

void PlayerController2::update() {
    const Input& in = game().input();
    // A press on a button (pause, restart) is the button's, not a stroke.
    if (in.pointerPressedThisFrame() && !game().pressTakenByUi()) {
        pointTrack = {};
        mouseDown = true;
        SavePoints();
    }
    if (in.pointerReleasedThisFrame()) mouseDown = false;
    if (kicked) {
        kicked = false;
        game().log().write("Kick overall direction: " + text(direction));
        for (Vec2 o : curveOffsets)
            game().log().write("Curve " + text(o));
        CurvedForce();
        return;
    }
    direction = direction.normalized();
    rb->addForce(direction * speed);
}

Routine PlayerController2::SavePoints() {
    Vec2 last = game().input().pointerScreen();
    pointTrack.push_back(last);
    while (mouseDown) {
        Vec2 p = game().input().pointerScreen();
        // The reference point moves only when a point is kept, so slow drags add up: 3 by 4 pixels
        // makes 25 and is kept, 3 by 3 makes 18 and is not.
        if ((p - last).sqrMagnitude() >= kRecordTolerance) {
            pointTrack.push_back(p);
            last = p;
        }
        co_await nextFrame();
    }
    if (pointTrack.size() < 2) co_await nextFrame();
    kicked = true;
    direction = pointTrack.back() - pointTrack.front();
    if (pointTrack.size() < 3) co_await nextFrame();
    curveOffsets = strokeBulges(pointTrack, direction);
}

Routine PlayerController2::CurvedForce() {
    for (size_t i = 0; i < curveOffsets.size();) {
        co_await wait(curveAfter);
        // A later stroke may have replaced the offsets meanwhile.
        if (i >= curveOffsets.size()) co_return;
        // Only the direction of the bulge counts: each sway is equally strong, however far the
        // stroke bent.
        curveOffsets[i] = curveOffsets[i].normalized();
        rb->addForce(curveOffsets[i] * speed * curveAmount);
        game().log().write("Swaying");
        ++i;
    }
}

std::vector<Vec2> PlayerController2::strokeBulges(const std::vector<Vec2>& stroke, Vec2 heading) {
    std::vector<Vec2> offsets;
    if (stroke.size() < 3) return offsets;
    const Vec2 p0 = stroke.front();
    const Vec2 normal = Vec2(-heading.y, heading.x).normalized();
    const float dd = dot(heading, heading);
    int side = 0, index = -1;
    float peak = 0;
    for (size_t i = 1; i + 1 < stroke.size(); ++i) {
        Vec2 r = stroke[i] - p0;
        // Takes away the part along the heading: for heading (200, 0) and r (50, 30) it leaves (0,
        // 30).
        Vec2 o = dd > 0 ? r - heading * (dot(r, heading) / dd) : r;
        int s = dot(normal, o) >= 0 ? 1 : -1;
        float d = o.sqrMagnitude();
        // Skipped before the side is compared, so brushing the line and going back to the same
        // side stays one bulge.
        if (d < kBulgeThreshold) continue;
        if (s != side) {
            ++index;
            peak = 0;
            side = s;
        }
        // Sideways offsets of 12, 20, 15, -5 and -18 pixels give two entries, 20 and -18.
        if (d > peak) {
            peak = d;
            if (static_cast<size_t>(index) < offsets.size())
                offsets[static_cast<size_t>(index)] = o;
            else
                offsets.push_back(o);
        }
    }
    return offsets;
}

} // namespace pf
