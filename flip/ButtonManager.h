#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class UIText;

/// The flip mode's buttons: the power-up, restart and the back key in a flip level, the level caption,
/// and the page buttons of the level menu, which slide the camera one screen sideways.
class ButtonManager : public Behaviour {
  public:
    Vec3 rightPos{};
    bool reachedR = true;
    Vec3 leftPos{};
    bool reachedL = true;
    TemplateRef PowerPlane;
    /// The level's power-up has not been used in this load of the scene.
    bool Power = false;
    Ref<UIText> levelNumber;

    void start() override;
    void update() override;

    void btnPower();
    void Restart();
    void btnRight();
    void btnLeft();

  private:
    [[nodiscard]] bool pagesIdle();
};

} // namespace pf
