/*
 * Draws the platform's current notice as a box with lines of text and, if the layout has one, a
 * button. Notices::layout() supplies rectangles with y up, which are flipped here for the painter.
 */
#include "engine/render/NoticeOverlay.h"

#include "engine/Game.h"
#include "engine/platform/Notices.h"
#include "engine/platform/Platform.h"
#include "engine/render/Painter.h"

namespace pf {

void NoticeOverlay::draw(Game& game, int w, int h) {
    // The platform is made on first use; a game that never used it has no notice.
    if (!game.hasPlatform()) return;
    Notices& notices = game.platform().notices();
    const Notices::Notice* n = notices.current();
    if (!n) return;
    Notices::Layout l = Notices::layout(*n, w, h, notices.bottomInset(w, h));
    const float fh = static_cast<float>(h);
    // In a frame 800 high, a box at y 100 and 60 high gets its centre at 800 - 130 = 670.
    auto centre = [fh](const ScreenRect& r) { return SDL_FPoint{r.x + r.w / 2, fh - (r.y + r.h / 2)}; };
    painter_.quad(centre(l.box), l.box.w, l.box.h, 0, Color(0.08f, 0.1f, 0.16f, 0.92f));
    const int px = static_cast<int>(l.fontPixels);
    // Upper edge of the first line, in y down; the same margin of 0.016 of the height is used on
    // the left.
    float top = fh - l.box.top() + fh * 0.016f;
    for (const std::string& line : l.lines) {
        painter_.text(line, {l.box.x + fh * 0.016f, top + l.lineHeight / 2}, px, false, TextAlignment::Left,
                      Color(1, 1, 1, 1), 0);
        top += l.lineHeight;
    }
    if (l.button.w > 0) {
        painter_.quad(centre(l.button), l.button.w, l.button.h, 0, Color(0.91f, 0.44f, 0.32f, 1));
        painter_.text(n->button, centre(l.button), px, true, TextAlignment::Center, Color(1, 1, 1, 1), 0);
    }
}

} // namespace pf
