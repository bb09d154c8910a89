#pragma once
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Game.h"

namespace pf {

class Animator;

/// A level ball of the flip level menu: while the menu opens it moves the camera to the highest open
/// group; a tap drops it from its hands and loads its level behind the smoke.
class LevelSelection : public Behaviour {
  public:
    std::vector<Ref<GameObject>> hand;
    bool balltapped = false;
    float alpha = 1;
    /// The camera is still on its way to the saved group.
    bool moving = true;
    std::shared_ptr<AsyncSceneLoad> async;
    Ref<Animator> myAnim;

    void awake() override;
    void start() override;
    void update() override;
    void onPointerDown() override;

    void Anim();
    void LoadScene();

  private:
    void travel();
};

} // namespace pf
