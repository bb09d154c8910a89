#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/Assets.h"
#include "engine/Behaviour.h"
#include "flow/GhostDots.h"
#include "flow/StoredShot.h"

namespace pf {

class SpriteRenderer;

/// The first-time guide of the first level: a ghost finger pulls the ball back along the level's stored
/// solution, again and again, until the player's first shot there (once per player). Drawn only; it
/// touches nothing.
class ShotGuide : public Behaviour {
  public:
    /// The level it guides.
    std::string scene = "1";
    PictureRef finger;
    PictureRef dot;

    void start() override;
    void lateUpdate() override;

    [[nodiscard]] bool showing() const { return running_ && !hidden_; }

  private:
    Routine guide();
    void setVisible(bool on);

    std::optional<StoredPull> pull_;
    Ref<GameObject> finger_;
    Ref<GameObject> ghostBall_;
    std::unique_ptr<GhostDots> path_;
    Ref<GameObject> ball_;
    bool running_ = false;
    bool hidden_ = false;
};

} // namespace pf
