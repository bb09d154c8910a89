#pragma once
#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class ButtonCanvas;

/// The counts of one slingshot level (balls left, pins standing) and the decision won or lost.
/// Pins add and take themselves, the slingshot takes spent balls, bombs force a loss.
class GameManagerNew : public Behaviour {
public:
    float popupDelay = 2;
    int noOfBalls = 3;
    int noOfPins = 0;
    TemplateRef confetti;
    float timer = 0;
    bool gameOver = false;
    bool stop = false;
    bool mainMenu = false;
    Ref<ButtonCanvas> buttonCanvas;

    void start() override;
    void update() override;

    void AddPins() { ++noOfPins; }
    void MinusPins() { --noOfPins; }
    /// Starts the lose or the win routine when the counts (or a bomb) say so.
    void CheckStatus();
    void CheckingPins();
    Routine OnLose();
    Routine OnWin();
};

} // namespace pf
