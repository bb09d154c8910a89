#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class AudioSource;
class ButtonCanvas;
class GameManagerNew;
class LineRenderer;
class Rigidbody2D;
class SpringJoint2D;
class TrailRenderer;
class TrajectoryNew2;

/// The ball in the slingshot: pulled by the pointer within reach, freed on release (the preview on the
/// same ball adds the launch impulse), watched in flight until it is spent, then replaced.
class PlayerController1New : public Behaviour {
public:
    /// What is cloned as the next ball: the ball itself, as authored.
    Ref<GameObject> ball;
    float maxStretch = 1.5f;
    float minStretch = 0.7f;
    float releaseTime = 0.15f;
    float minVelocity = 0.5f;
    float ballCheckDelay = 2.0f;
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
    bool checkingVel = false;
    bool minStretchAchieved = false;
    bool inBubble = false;
    Ref<Rigidbody2D> rb;
    Vec2 initialPos{};
    Ref<GameManagerNew> gm;
    Ref<TrailRenderer> tr;
    Ref<TrajectoryNew2> trajectory;
    Ref<ButtonCanvas> buttonCanvas;
    Ref<AudioSource> aS;
    SoundRef stretch;
    SoundRef release;
    int magnet = 0;

    void start() override;
    void update() override;
    void onPointerDown() override;
    void onPointerUp() override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
    void onCollisionStay(const Collision2D& c) override;

    Routine Release();
    /// Spends the ball unless it moved again meanwhile: the next ball, or the end of the balls.
    Routine BallCheck();

private:
    /// Out of play at once (left the area, met a laser, stuck to a magnet).
    void spendNow(const char* logLine);
    void setPatchCollider(bool on);
    void setPatchSpring(bool on);
    void play(const SoundRef& clip);
};

} // namespace pf
