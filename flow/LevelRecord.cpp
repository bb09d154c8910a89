/*
 * Watches the HUD's panels after each update and writes one result per level start: best stars and
 * a cleared loss streak on a win, a longer streak on a loss.
 */
#include "flow/LevelRecord.h"

#include <algorithm>
#include <charconv>

#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "flow/ButtonCanvas.h"
#include "flow/PlayerKeys.h"

namespace pf {

void LevelRecord::start() {
    hud_ = gameObject().getComponent<ButtonCanvas>();
    const std::string& name = game().activeSceneName();
    int n = 0;
    auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name must be a number: "12" gives 12, while "Level 12" or "12b" gives 0, which
    // turns recording off.
    level_ = err == std::errc() && end == name.data() + name.size() ? n : 0;
}

void LevelRecord::lateUpdate() {
    if (recorded_ || level_ <= 0) return;
    SettingsStore& s = game().settings();
    if (hud_->winPanel->activeSelf()) {
        recorded_ = true;
        const int stars = vocab::starsLit(s.getInt(vocab::kStars));
        // With a best of 2, earning 3 is stored and earning 1 is not.
        if (stars >= 1 && stars > bestStars(game(), level_))
            s.setInt(keys::bestStars(level_), stars);
        s.setInt(keys::lossesInARow(level_), 0);
    } else if (hud_->losePanel->activeSelf()) {
        recorded_ = true;
        s.setInt(keys::lossesInARow(level_), s.getInt(keys::lossesInARow(level_)) + 1);
    }
}

int LevelRecord::bestStars(Game& game, int level) {
    // Clamping keeps an out-of-range stored value usable: 5 reads as 3, -1 as 0.
    return std::clamp(game.settings().getInt(keys::bestStars(level)), 0, 3);
}

} // namespace pf
