#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// The camera of a flip level: opens on (xMax, yMin), pans to the start after a second, then follows
/// the ball within its box.
class CameraFollow : public Behaviour {
  public:
    float xMax = 0;
    float yMax = 0;
    float xMin = 0;
    float yMin = 0;
    Ref<GameObject> target;
    bool canMove = false;
    bool wait = false;
    float Speed = 5;

    [[nodiscard]] std::string validate() const override;
    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void CamMove();
};

} // namespace pf
