#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class AudioSource;
class GameManagerNew;
class HingeJoint2D;
class SpriteRenderer;

/// A pin: knocked by the ball or a hard enough hit (or a fall into "Down"), it turns red, leaves the
/// pin count in the next frame, fades and is destroyed. Its tint carries its state.
class Pins : public Behaviour {
public:
    float minForce = 0;
    Color hitColor = Color::red();
    TemplateRef particles;
    Ref<SpriteRenderer> sr;
    bool hinged = false;
    bool chained = false;
    bool teleport = false;
    bool movingPlatform = false;
    Ref<HingeJoint2D> hingeJointHolder;
    Ref<GameManagerNew> gm;
    bool checkGm = true;
    Vec3 teleportA{};
    Vec3 teleportB{};
    int teleportPos = 0;
    float teleportInterval = 2;
    TemplateRef teleportParticles;
    float fadeSpeed = 8;
    float fadeAfter = 3;
    bool dead = false;
    Ref<AudioSource> aS;

    void start() override;
    void update() override;
    void onCollisionEnter(const Collision2D& c) override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
    void onDestroy() override;

    void ColorChange();
    /// Knocks a hanging pin loose from its holder.
    void ColorChangeHingedParent();
    void Teleport();
    Routine FadeAway();
    /// Stops the nearest moving ancestor (animation first, then a circular motion).
    void ParentMoving();

private:
    /// Off the pin count, once: knocked down, or gone from play some other way (past the boundary,
    /// destroyed by a beam).
    void countDown();
    void knock();
    void hitEffect(const Collision2D& c);
};

} // namespace pf
