#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// The pause panel of a level: stops the game's clock while it is up; resume, restart, the level list
/// and the settings are its buttons (restart and the level list are the HUD's own operations).
class PausePanel : public Behaviour {
  public:
    Ref<GameObject> panel;

    void Pause();
    void Resume();
    /// Opens the scene's settings panel over this one.
    void Settings();

    [[nodiscard]] bool isOpen() const;

    void start() override;
    /// Leaving the level from the panel (restart, level list) leaves the next scene running.
    void onDestroy() override;

  private:
    float speedBefore_ = 1;
};

} // namespace pf
