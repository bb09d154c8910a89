#pragma once

namespace pf {

class Game;
class Painter;

/// Draws the platform's notice (Notices) over everything else, in window and off-screen frames alike.
class NoticeOverlay {
  public:
    explicit NoticeOverlay(Painter& painter) : painter_(painter) {}
    /// In the game screen's pixels (w × h, y down).
    void draw(Game& game, int w, int h);

  private:
    Painter& painter_;
};

} // namespace pf
