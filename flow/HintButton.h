#pragma once
#include <memory>

#include "engine/Assets.h"
#include "engine/Behaviour.h"
#include "flow/GhostDots.h"

namespace pf {

/// After two losses in a row on a level (or once a hint was used there), a hint button in the HUD:
/// it shows a faint ghost of the stored solution's first pull and its path until the next shot, and
/// the level remembers that its hint was used.
class HintButton : public Behaviour {
  public:
    /// The button itself, shown when a hint is on offer.
    Ref<GameObject> button;
    PictureRef dot;

    /// The offer is read when the level starts: losses are counted as they happen, the button shows from
    /// the next start.
    void start() override;
    void lateUpdate() override;

    void ShowHint();

    [[nodiscard]] bool offered() const;
    [[nodiscard]] bool showing() const { return showing_; }

  private:
    void hide();

    int level_ = 0;
    Ref<GameObject> ghostBall_;
    Ref<GameObject> pullLine_;
    std::unique_ptr<GhostDots> path_;
    Ref<GameObject> ball_;
    bool showing_ = false;
};

} // namespace pf
