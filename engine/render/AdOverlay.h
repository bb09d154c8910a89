#pragma once
#include "engine/Math.h"

namespace pf {

class Game;
class Painter;

/// What the ad stand-in shows in a window: a loaded and shown banner as a plain strip along the
/// bottom, a shown interstitial or rewarded video as a full-screen card the player closes with a tap.
/// Headless runs show neither.
class AdOverlay {
public:
    explicit AdOverlay(Painter& painter) : painter_(painter) {}
    /// Draws over the frame, in the game screen's pixels (w × h, y down).
    void draw(Game& game, int w, int h);
    /// A press at a game-screen point (origin bottom left) that the ads take: a card closes, a
    /// banner is clicked. The game then does not see the press.
    static bool takesPress(Game& game, Vec2 screen);
    /// The back key while a card is up closes the card, as a phone's back button does; the game then
    /// does not see the key.
    static bool takesBackKey(Game& game);

private:
    Painter& painter_;
};

} // namespace pf
