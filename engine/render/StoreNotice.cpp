/*
 * Picks at most one line about the state of saving and draws it on a strip across the top; with
 * nothing to report it draws nothing.
 */
#include "engine/render/StoreNotice.h"

#include "engine/Game.h"
#include "engine/render/Painter.h"

namespace pf {

namespace {
constexpr double kStartNoticeSeconds = 6;
}

void StoreNotice::draw(Game& game, int w, int h) {
    const SettingsStore& store = game.settings();
    std::string line;
    // A failing write comes first and shows for as long as it lasts, while the start notice ends
    // by time.
    if (store.unsavedChanges())
        line = "Progress not saved: " + store.writeProblem();
    else if (!store.notice().empty() && game.time().unscaledTime < kStartNoticeSeconds)
        line = store.persistent() ? "Saved progress was damaged and set aside"
                                  : "Progress of this run is not saved";
    if (line.empty()) return;
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // At a height of 1920 the strip is 67.2 pixels high and the text size is 33.
    float bh = fh * 0.035f;
    painter_.quad({fw / 2, bh / 2}, fw, bh, 0, Color(0.1f, 0.1f, 0.12f, 0.8f));
    painter_.text(line, {fw / 2, bh / 2}, static_cast<int>(bh * 0.5f), false, TextAlignment::Center,
                  Color(1, 0.85f, 0.4f, 1), 0);
}

} // namespace pf
