/*
 * Converts between screen pixels and world units for a view centred on the camera's object. Both
 * directions share one scale, pixelsPerUnit(), so in x and y they undo each other.
 */
#include "engine/Camera.h"

#include <fmt/format.h>

#include "engine/Game.h"

namespace pf {

// A 600 pixel high screen with size 5 gives 600 / 10 = 60.
float Camera::pixelsPerUnit() const { return static_cast<float>(game().screenHeight()) / (2.0f * orthographicSize); }

float Camera::halfWidth() const {
    return orthographicSize * static_cast<float>(game().screenWidth()) / static_cast<float>(game().screenHeight());
}

Vec2 Camera::screenToWorld(Vec2 screen) const {
    Vec3 c = gameObject().position();
    float ppu = pixelsPerUnit();
    return {c.x + (screen.x - game().screenWidth() * 0.5f) / ppu, c.y + (screen.y - game().screenHeight() * 0.5f) / ppu};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    Vec3 c = gameObject().position();
    float ppu = pixelsPerUnit();
    return {(world.x - c.x) * ppu + game().screenWidth() * 0.5f, (world.y - c.y) * ppu + game().screenHeight() * 0.5f};
}

std::string Camera::validate() const {
    // Written as a negated comparison so that NaN fails too.
    if (!(orthographicSize > 0) || !std::isfinite(orthographicSize))
        return fmt::format("orthographicSize must be a positive number, got {}", orthographicSize);
    return {};
}

} // namespace pf
