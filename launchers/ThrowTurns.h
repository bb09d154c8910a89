#pragma once
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class GameManagerNew;
class Trajectory;

/// The turns of a drag-to-throw scene: each launcher throws once, so when its ball has left the screen
/// with hoops still up, one ball is taken off the level's count and, while balls are left, a fresh
/// launcher takes the old one's place. The last throw's dots stay, faded, as a hint.
class ThrowTurns : public Behaviour {
  public:
    TemplateRef launcherTemplate;
    Ref<GameObject> launcher;
    /// How far past the screen's edges (world units) a ball counts as gone.
    float margin = 0.5f;

    void start() override;
    void update() override;

  private:
    [[nodiscard]] bool offScreen(Vec3 p);

    Ref<GameManagerNew> gm;
    std::vector<Ref<GameObject>> hint;
};

} // namespace pf
