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

} // namespace pf
