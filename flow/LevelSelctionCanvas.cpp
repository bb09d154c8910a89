#include "flow/LevelSelctionCanvas.h"

#include "ads/AdService.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/ui/RectTransform.h"

namespace pf {

namespace {
constexpr int kLevels = 306;
constexpr int kLevelsPerRow = 12;
// Rows from 21 on sit 15 units lower in the list than the row height alone would put them.
constexpr int kFirstShiftedRow = 21;
constexpr float kShiftedRowsOffset = 15;
constexpr float kTopY = -17208;
} // namespace

void LevelSelctionCanvas::start() {
    if (AdService* ads = game().instance<AdService>()) {
        ads->hideBanner();
        ads->ShowInterstitial();
    }
    ParticularLevel();
}

void LevelSelctionCanvas::update() {
    if (game().input().keyPressed(Key::Escape)) game().loadScene(vocab::kMainMenuScene);
}

bool LevelSelctionCanvas::rowPosition(int level, float& y) const {
    if (level < 1 || level > kLevels) return false;
    int row = (level - 1) / kLevelsPerRow;
    y = initialValue - static_cast<float>(row) * difference;
    if (row >= kFirstShiftedRow) y += kShiftedRowsOffset;
    return true;
}

void LevelSelctionCanvas::ParticularLevel() {
    int level = game().settings().getInt(vocab::kLevelNumber);
    // Consumed even when there is no row to go to, so that a later visit starts at the authored place.
    game().settings().setInt(vocab::kLevelNumber, 0);
    float y = 0;
    if (rowPosition(level, y)) levelContainer->anchoredPosition.y = y;
}

void LevelSelctionCanvas::GoToLevel(const std::string& levelNumber) { game().loadScene(levelNumber); }

void LevelSelctionCanvas::UnlockAll() {
    {
        // One transaction: a kill part-way leaves every level as it was or every level open.
        auto batch = game().settings().batch();
        for (int i = 0; i < kLevels; ++i) game().settings().setInt(std::to_string(i), 1);
    }
    game().log().write("AllUnlocked");
}

void LevelSelctionCanvas::Top() { levelContainer->anchoredPosition.y = kTopY; }

} // namespace pf
