#pragma once
#include "engine/Behaviour.h"

namespace pf {

class GameManagerNew;
class PlayerController2;
class Rigidbody2D;

/// The turns of a swipe-kick scene: every stroke (not a tap) is a kick and costs one ball of the
/// level's count once it is over: the ball has come to rest, has left the screen or is kicked again. While
/// pins stand and balls are left, a ball at rest or gone is put back on its spot, its heading and
/// pending sways cleared.
class KickTurns : public Behaviour {
  public:
    Ref<GameObject> ball;
    /// Slower than this (units/s) for `restTime` seconds, the ball is at rest.
    float restSpeed = 0.3f;
    float restTime = 0.6f;
    /// How far past the screen's edges (world units) the ball counts as gone.
    float margin = 0.3f;

    void start() override;
    void lateUpdate() override;

  private:
    void endKick();
    [[nodiscard]] bool offScreen(Vec2 p);

    Ref<GameManagerNew> gm;
    Ref<PlayerController2> pc;
    Ref<Rigidbody2D> rb;
    Vec2 spot{};
    bool rolling = false;
    float slowFor = 0;
};

} // namespace pf
