#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace pf {

/// Orthographic camera. The main camera is the one on the object tagged "MainCamera" (else the first
/// camera found). Its half-height in world units is `orthographicSize`; the width follows the screen.
class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    Color background{0.55f, 0.78f, 0.92f, 1.0f};
    /// Moves what is drawn (a screen shake) without moving the camera: presses still land where the
    /// camera is.
    Vec2 drawOffset{};

    /// Screen pixels (origin bottom left) to world coordinates at z = 0.
    [[nodiscard]] Vec2 screenToWorld(Vec2 screen) const;
    [[nodiscard]] Vec2 worldToScreen(Vec3 world) const;
    [[nodiscard]] float halfWidth() const;
    [[nodiscard]] float pixelsPerUnit() const;
    [[nodiscard]] std::string validate() const override;
};

} // namespace pf
