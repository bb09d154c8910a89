#pragma once
#include <memory>

#include "engine/Math.h"

namespace pf {

class Game;
class Collider2D;

/// The 2D physics world of one game (Box2D). Collision and trigger notices are collected during the
/// step and handed to behaviours after it, when the world is no longer locked.
class Physics2D {
public:
    explicit Physics2D(Game& game);
    ~Physics2D();
    void setGravity(Vec2 g);
    [[nodiscard]] Vec2 gravity() const;
    /// One fixed step: bodies follow poses written by code, the world steps, objects follow bodies.
    void step(float dt);
    /// Hands the notices collected in the last step to the behaviours of both objects.
    void deliverNotices();
    /// The collider under a world point, for pointer picking: never a disabled collider, an inactive
    /// object's, or one on the layer that picking ignores.
    [[nodiscard]] Collider2D* pick(Vec2 world);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace pf
