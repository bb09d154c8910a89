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
    /// Longest rest watch, seconds of game time outside bubbles: a ball that never settles (caught on a
    /// moving part, or never fast enough to be seen slowing down) is spent after it.
    float maxWatchTime = 10;
    /// Game time the current rest watch has run.
    float watchTime = 0;
    /// The ball has been spent; nothing spends it again or gives it back.
    bool spent = false;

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
    /// Out of play at once (left the area, met a laser, stuck to a magnet, floated off the screen in a
    /// bubble); `logLine` says why. Nothing happens to a ball already spent.
    void spendNow(const char* logLine);

private:
    /// A ball spent while the pointer holds it: it drops, and the pouch springs back to rest.
    void letGo();
    void setPatchCollider(bool on);
    void setPatchSpring(bool on);
    void play(const SoundRef& clip);
};

} // namespace pf
