/*
 * Caches each level's passed flag and best stars from the settings store and derives the star
 * total and the next level from them. read() fills the cache at start and again on every tenth
 * frame; update() writes the total and colours the chapter buttons by the list's position. Jump()
 * moves the list and fixes the lit chapter until the list leaves that spot.
 */
#include "flow/LevelProgress.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "engine/Game.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/LevelRecord.h"
#include "flow/LevelSelctionCanvas.h"

namespace pf {

namespace {
const Color kChapterOn{1.0f, 0.72f, 0.2f, 1};
const Color kChapterOff{0.27f, 0.48f, 0.62f, 1};
} // namespace

void LevelProgress::start() {
    canvas_ = gameObject().getComponent<LevelSelctionCanvas>();
    read();
}

void LevelProgress::read() {
    SettingsStore& s = game().settings();
    total_ = 0;
    next_ = 0;
    for (int level = 1; level <= kLevels; ++level) {
        passed_[level] = s.getInt(std::to_string(level)) == 1;
        // Stars stored for a level that is not passed, or that earns none, stay out of the total.
        best_[level] = passed_[level] && earnsStars(level) ? LevelRecord::bestStars(game(), level) : 0;
        total_ += best_[level];
    }
    // Searched from the top down: with levels 1 to 4 and 7 passed, the result is 8, not 5.
    for (int level = kLevels; level >= 1 && next_ == 0; --level)
        if (open(level) && !passed_[level]) next_ = level;
}

void LevelProgress::update() {
    // Six hundred reads of the store: a few times a second is soon enough for what a tile shows.
    if (game().frameCount() % 10 == 0) read();
    if (totalText) totalText->text = fmt::format("{} / {}", total_, std::clamp(starLevels, 0, kLevels) * 3);
    // The chapter whose rows sit at the view's centre is lit.
    RectTransform* list = canvas_ ? canvas_->levelContainer.get() : nullptr;
    if (!list || chapterButtons.empty()) return;
    // The inverse of rowPosition(); its 15-unit shift of the later rows disappears in the rounding
    // below.
    const float row = (canvas_->initialValue - list->anchoredPosition.y) / canvas_->difference;
    // A row is judged by its sixth level: row 4 gives 54, and (54 - 1) / 50 is chapter 1.
    const int level = static_cast<int>(std::lround(std::max(0.0f, row))) * 12 + 6;
    size_t chapter = static_cast<size_t>(std::min(level, kLevels) - 1) / kChapter;
    // A jump to level 151 lands on row 12, whose sixth level, 150, is in chapter 2, so the chapter
    // jumped to is kept while y is unchanged.
    if (jumpedChapter_ != SIZE_MAX && list->anchoredPosition.y == jumpedTo_)
        chapter = jumpedChapter_;
    else
        jumpedChapter_ = SIZE_MAX;
    for (size_t i = 0; i < chapterButtons.size(); ++i)
        chapterButtons[i]->color = i == chapter ? kChapterOn : kChapterOff;
}

void LevelProgress::Jump(const std::string& first) {
    int level = 0;
    std::from_chars(first.data(), first.data() + first.size(), level);
    float y = 0;
    // Text that is not a number leaves level at 0, which rowPosition() refuses.
    if (!canvas_ || !canvas_->rowPosition(level, y)) return;
    if (scroll) scroll->stopMovement();
    canvas_->levelContainer->anchoredPosition.y = y;
    jumpedTo_ = y;
    jumpedChapter_ = static_cast<size_t>(level - 1) / kChapter;
}

} // namespace pf
