#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// A draggable obstacle that a double tap turns by 180 degrees with its background. A drag begins
/// after 0.4 s of hold, keeps the grab offset, stays in the box and runs the game at half speed.
class ObstacleScript : public Behaviour {
  public:
    float click = 0;
    float clickTime = 0;
    float tappedTime = 0;
    bool tapped = false;
    Ref<GameObject> ObstacelBG;
    float xMin = 0;
    float xMax = 0;
    float yMin = 0;
    float yMax = 0;
    Vec3 finPos{};

    [[nodiscard]] std::string validate() const override;
    void start() override;
    void update() override;
    void onPointerDown() override;
    void onPointerUp() override;
};

} // namespace pf
