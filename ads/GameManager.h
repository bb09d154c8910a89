#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// The flip mode's offer pop-up (watch a video or decline) and its erase-all key (Delete).
class GameManager : public Behaviour {
public:
    Ref<GameObject> OfferCanvas;

    void update() override;

    void offerCanvasDisplay();
    void btnOfferCanvasNo();
    /// Leaves the pop-up up and the game speed as it is.
    void WatchVideoReward();
};

} // namespace pf
