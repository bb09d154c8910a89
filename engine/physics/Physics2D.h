#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace pf {

class Game;
class Collider2D;
class Rigidbody2D;
class Joint2D;
class Rigidbody3D;
class Component;

/// All layers, for the query masks below (bit n = layer n).
inline constexpr int kAllLayers = -1;

/// The physics world of one game: Box2D for 2D, plus our own small 3D bodies. Collision and trigger
/// notices are collected during the step and handed to behaviours after it, when the world is no longer
/// locked. Bodies, fixtures and joints are made in object order, so a scene steps the same every run.
class Physics2D {
  public:
    explicit Physics2D(Game& game);
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    /// After a scene load has taken everything physical away: a fresh Box2D world, as a new game has.
    /// The old one keeps the traces of what it held (proxy ids in its broad-phase tree, and with them
    /// the order in which contacts are found and solved), so a level played again after a restart would
    /// not play out as it does from a fresh start. Nothing happens while a body, collider, joint or
    /// force zone is still registered (a survivor of the load keeps the world it lives in).
    void startAfresh();
    void setGravity(Vec2 g);
    [[nodiscard]] Vec2 gravity() const;
    /// One fixed step: bodies follow poses written by code, force zones push, the world steps (8
    /// velocity, 3 position iterations), objects follow bodies, notices are queued.
    void step(float dt);
    /// Hands the notices of the last step to the enabled behaviours of both objects.
    void deliverNotices();
    /// The collider under a world point, for pointer picking: never a disabled collider, an inactive
    /// object's, or one on the layer that picking ignores. Triggers count. When several overlap, the
    /// one nearest the camera (smallest z) wins, then the one made last.
    [[nodiscard]] Collider2D* pick(Vec2 world);

    // Queries (triggers included unless asked otherwise).
    [[nodiscard]] Collider2D* overlapPoint(Vec2 world, int layerMask = kAllLayers, bool hitTriggers = true);
    [[nodiscard]] std::vector<Collider2D*> overlapPointAll(Vec2 world, int layerMask = kAllLayers,
                                                           bool hitTriggers = true);
    [[nodiscard]] std::vector<Collider2D*> overlapCircle(Vec2 centre, float radius,
                                                         int layerMask = kAllLayers, bool hitTriggers = true);
    /// The first collider along the ray within `distance`.
    [[nodiscard]] RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                       int layerMask = kAllLayers, bool hitTriggers = true);
    /// Every collider along the ray, nearest first.
    [[nodiscard]] std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                                       int layerMask = kAllLayers, bool hitTriggers = true);

    [[nodiscard]] size_t colliderCount() const;
    [[nodiscard]] size_t bodyCount() const;
    [[nodiscard]] size_t jointCount() const;
    [[nodiscard]] uint64_t stepCount() const;
    /// Length of the last step, seconds.
    [[nodiscard]] float lastStep() const;

    /// Wall time spent in physics, for benchmarks: from the start of step() to the end of the
    /// deliverNotices() that follows it, and the part of it inside Box2D's own world step. Measured only
    /// once switched on.
    struct Timing {
        double engineSeconds = 0;
        double box2dSeconds = 0;
        uint64_t steps = 0;
    };
    void measureTime(bool on);
    /// Keeps each moving body's pose from the start of the step (Rigidbody2D::stepStart), for drawing
    /// between steps.
    void keepStepStarts(bool on);
    [[nodiscard]] const Timing& timing() const;

    // Used by the physics components.
    void bodyActiveChanged(Rigidbody2D& b);
    void bodyRemoved(Rigidbody2D& b);
    void bodyTypeChanged(Rigidbody2D& b);
    void bodyMassChanged(Rigidbody2D& b);
    void bodyMoveQueued(Rigidbody2D& b);
    void colliderActiveChanged(Collider2D& c);
    void colliderRemoved(Collider2D& c);
    /// The collider's shape, material or parent changed: its fixtures are made again.
    void colliderChanged(Collider2D& c);
    /// The collider became a trigger.
    void colliderTriggerSet(Collider2D& c);
    void jointActiveChanged(Joint2D& j);
    void jointRemoved(Joint2D& j);
    void jointChanged(Joint2D& j);
    void effectorAdded(Component& e);
    void effectorRemoved(Component& e);
    void body3dAdded(Rigidbody3D& b);
    void body3dRemoved(Rigidbody3D& b);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace pf
