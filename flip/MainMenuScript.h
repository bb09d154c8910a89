#pragma once
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"
#include "engine/Game.h"

namespace pf {

/// The flip mode's main menu ball: a tap drops it from its hands toward the goal while the level menu
/// loads behind; the play object opens the level menu at once. Also flies the menu's plane in.
class MainMenuScript : public Behaviour {
  public:
    std::vector<PictureRef> BG;
    std::vector<Ref<GameObject>> hand;
    float alpha = 0;
    bool balltapped = false;
    std::shared_ptr<AsyncSceneLoad> Masync;
    Vec3 PlanePos{};

    void awake() override;
    void start() override;
    void update() override;
    void onPointerDown() override;
};

} // namespace pf
