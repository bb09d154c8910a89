#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// A draggable obstacle that never turns; dragged as ObstacleScript is.
class ObstacleMove : public Behaviour {
  public:
    Ref<GameObject> obstacleBG;
    float xMin = 0;
    float xMax = 0;
    float yMin = 0;
    float yMax = 0;
    bool tapped = false;
    float tappedTime = 0;
    Vec3 finPos{};

    [[nodiscard]] std::string validate() const override;
    void start() override;
    void update() override;
    void onPointerDown() override;
    void onPointerUp() override;
};

} // namespace pf
