#pragma once
#include "engine/Behaviour.h"

namespace pf {

class GameManagerNew;
class LineRenderer;
class Rigidbody2D;
class SpringJoint2D;
class TrailRenderer;

/// The earlier slingshot ball: pulled like the main one, but flung by its own spring, which stays on
/// through the pull and is switched off `releaseTime` after the release. A spent ball is replaced while
/// more than one ball is left; the count never goes below 1.
class PlayerController : public Behaviour {
  public:
    /// What is cloned as the next ball: the ball itself, as authored.
    Ref<GameObject> ball;
    float maxStretch = 1.5f;
    float minStretch = 0.7f;
    float releaseTime = 0.15f;
    float minVelocity = 0.5f;
    float startingWidth = 0.12f;
    float endingWidth = 0.08f;
    Ref<LineRenderer> lr1;
    Ref<LineRenderer> lr2;
    Ref<GameObject> patch;
    Vec2 midPos{};
    Ref<SpringJoint2D> spring;
    bool isPressed = false;
    bool newBallCheck = false;
    bool freeBallCheck = false;
    bool outside = false;

    void start() override;
    void update() override;
    void onPointerDown() override;
    void onPointerUp() override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;

    Routine Release();

  private:
    void spendCheck();
    void setPatchCollider(bool on);
    void setPatchSpring(bool on);

    bool minStretchAchieved = false;

  public:
    Ref<Rigidbody2D> rb;
    Vec2 initialPos{};
    Ref<GameManagerNew> gm;
    Ref<TrailRenderer> tr;
};

} // namespace pf
