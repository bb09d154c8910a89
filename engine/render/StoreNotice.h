#pragma once

namespace pf {

class Game;
class Painter;

/// A small strip at the top of the screen while the saved settings cannot reach their file (the game
/// goes on; the change is saved with the next write that works), and for the first seconds after a
/// start that had to set the file aside or keep progress in memory only. The full message is on
/// standard error.
class StoreNotice {
  public:
    explicit StoreNotice(Painter& painter) : painter_(painter) {}
    /// Draws over the frame, in the game screen's pixels (w × h, y down).
    void draw(Game& game, int w, int h);

  private:
    Painter& painter_;
};

} // namespace pf
