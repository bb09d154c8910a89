#pragma once
#include "engine/Behaviour.h"

namespace pf {

class ButtonCanvas;

/// Beside the HUD: remembers, once per level played, the best stars earned on it (never lowered) and
/// how many times in a row it was lost, for the level selection and the hints.
class LevelRecord : public Behaviour {
  public:
    void start() override;
    void lateUpdate() override;

    /// The most stars ever earned on `level` (0 to 3).
    [[nodiscard]] static int bestStars(Game& game, int level);

  private:
    Ref<ButtonCanvas> hud_;
    int level_ = 0;
    bool recorded_ = false;
};

} // namespace pf
