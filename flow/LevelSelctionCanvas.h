#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace pf {

class RectTransform;

/// The level selection screen: jumps to the row of the level just played, loads a level by name, opens
/// every level at once, and goes back to the main menu on the back key.
class LevelSelctionCanvas : public Behaviour {
public:
    /// The scrolling content holding every level button; only the y of its anchored position changes.
    Ref<RectTransform> levelContainer;
    /// Height of one row of twelve buttons, in the container's units.
    float difference = 1518;
    /// The container's anchored y that shows the first row.
    float initialValue = 13922;
    Ref<GameObject> flipGameManager;
    Ref<GameObject> flipSmoke;

    void start() override;
    void update() override;

    void GoToLevel(const std::string& levelNumber);
    void UnlockAll();
    void Top();
    void BasketBallFlip() {}

    /// The container's anchored y that shows the row of `level`, if it has one.
    [[nodiscard]] bool rowPosition(int level, float& y) const;

private:
    void ParticularLevel();
};

} // namespace pf
