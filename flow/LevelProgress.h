#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace pf {

class LevelSelctionCanvas;
class ScrollRect;
class UIText;
class UIImage;

/// Beside the level selection screen: reads every level's progress (passed, open, best stars) when it
/// opens and a few times a second, shows the total of stars, names the next level to play, and jumps the list
/// to a chapter of fifty levels.
class LevelProgress : public Behaviour {
  public:
    static constexpr int kLevels = 306;
    static constexpr int kChapter = 50;

    /// Levels 1 to this one earn stars; those after it (the ball-flip levels) are passed without any.
    int starLevels = kLevels;
    Ref<UIText> totalText;
    Ref<ScrollRect> scroll;
    /// One button a chapter; the one holding the row in view is highlighted.
    std::vector<Ref<UIImage>> chapterButtons;

    /// Scrolls the list to the row of level `first` (a chapter's first level, as text).
    void Jump(const std::string& first);

    [[nodiscard]] bool passed(int level) const { return valid(level) && passed_[level]; }
    /// Open as the selection opens a level (the one before passed, or level 1).
    [[nodiscard]] bool open(int level) const { return valid(level) && (level == 1 || passed_[level - 1]); }
    [[nodiscard]] int best(int level) const { return valid(level) ? best_[level] : 0; }
    [[nodiscard]] bool earnsStars(int level) const { return valid(level) && level <= starLevels; }
    /// The furthest level open and not passed yet; 0 when every level is passed.
    [[nodiscard]] int next() const { return next_; }
    [[nodiscard]] int totalStars() const { return total_; }

    void start() override;
    void update() override;

  private:
    [[nodiscard]] static bool valid(int level) { return level >= 1 && level <= kLevels; }
    void read();

    Ref<LevelSelctionCanvas> canvas_;
    std::array<bool, kLevels + 1> passed_{};
    std::array<int, kLevels + 1> best_{};
    int next_ = 1;
    int total_ = 0;
    // The chapter last jumped to stays lit until the list moves.
    float jumpedTo_ = 0;
    size_t jumpedChapter_ = SIZE_MAX;
};

} // namespace pf
