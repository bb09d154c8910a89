#pragma once
#include <string>

#include "engine/InputScript.h"

namespace pf {

class Game;

struct LevelOutcome {
    bool won = false;  ///< "YouWin!" was logged, or a flip level recorded itself as passed
    bool lost = false; ///< "GameOver" was logged
    double seconds = 0;
    int pinsLeft = 0;
    int ballsLeft = 0;
};

/// Plays the scene already loaded in `game` with an input script, headless at 60 frames per second,
/// until it is won or lost or `maxSeconds` have passed. The same path as `pinfall --headless --input`.
LevelOutcome playLevel(Game& game, const InputScript& script, double maxSeconds);

/// Taps the HUD's restart button as a player does: a finger still on the screen (a tap not let go yet)
/// comes up first, in a frame of its own, since with one pointer a press while it is held is no press;
/// then the button is pressed and let go over two frames, and the level loads at the end of the second.
/// Returns whether the level started again (false too when the scene has no restart button).
bool restartFromHud(Game& game);

} // namespace pf
