#pragma once
#include "engine/Behaviour.h"

namespace pf {

class Animator;
class GameManagerNew;
class UIImage;
class UIText;

/// Beside the HUD's sliding info panel: while the panel is away (the first touch sends it up), a small
/// strip keeps the balls and pins left in view; and both ball icons take the look of the ball on the
/// slingshot.
class CounterStrip : public Behaviour {
  public:
    Ref<Animator> infoPanel;
    Ref<GameObject> strip;
    Ref<UIText> balls;
    Ref<UIText> pins;
    Ref<UIImage> stripBallIcon;
    Ref<UIImage> panelBallIcon;

    void start() override;
    void lateUpdate() override;

  private:
    Ref<GameManagerNew> gm_;
};

} // namespace pf
