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
    /// Longest wait, once the balls have run out, for pins that are still falling or rocking: one of
    /// them may yet go down and win the level.
    float settleTime = 3;
    /// "YouWin!" has run: nothing decides the level any more.
    bool won = false;
    /// A lose routine has started: the level cannot be won any more.
    bool lost = false;

    void start() override;
    void update() override;

    void AddPins() { ++noOfPins; }
    void MinusPins() { --noOfPins; }
    /// Starts the lose or the win routine when the counts (or a bomb) say so.
    void CheckStatus();
    void CheckingPins();
    Routine OnLose();
    Routine OnWin();
    /// Whether a ball spent now still counts: not once the level has been cleared (the stars are taken
    /// then) or decided.
    [[nodiscard]] bool countsBalls() const { return mainMenu || !(stop || won || lost); }
    /// Every pin is down and nothing has lost the level first (a bomb that goes off takes its pins
    /// with it but still loses): the win only waits for its message.
    [[nodiscard]] bool clearedToWin() const { return noOfPins <= 0 && !gameOver && !lost; }

private:
    /// Whether the loss should wait for a standing pin that still moves; false once `settleTime` has
    /// passed since the balls were first seen gone.
    bool pinsStillMoving();
    double outOfBallsSince_ = -1;
};

} // namespace pf
