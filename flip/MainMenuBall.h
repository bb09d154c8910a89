#pragma once
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class Animator;

/// The flip main menu's ball reaching its goal: a burst of colour, the smoke, then the level menu.
class MainMenuBall : public Behaviour {
  public:
    TemplateRef Effects;
    std::vector<Color> myCol;
    Ref<Animator> myAnim;

    void start() override;
    void onTriggerEnter(Collider2D& other) override;
    void LoadNextScene();
};

} // namespace pf
