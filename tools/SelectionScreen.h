#pragma once
#include <string>

namespace pf {

/// Geometry of the level selection list: 26 rows of twelve buttons (3 across, 4 up), row 0 at the
/// bottom, rising. The screen's behaviour scrolls by moving the content's anchored y: with 1518 per row
/// and 13922 for row 0, row r sits where the content's y of that row puts it at the view's centre;
/// rows from 21 on sit 15 units lower (they were added below a seam, where "Top" puts the view).
struct SelectionGeometry {
    static constexpr int kRows = 26;
    static constexpr int kPerRow = 12;
    static constexpr int kLevels = 306;
    /// The slingshot levels, which earn stars; the ball-flip levels after them are passed without any.
    static constexpr int kStarLevels = 255;
    static constexpr float kRowHeight = 1518;
    static constexpr float kFirstRowY = 13922;
    static constexpr float kViewHeight = 1680;  ///< below a 240 high header
    static constexpr float kMargin = 120;

    /// Centre of row r in the content, from the content's pivot.
    [[nodiscard]] static float rowCentre(int r);
    /// Centre of a level's button in its row: three columns, four lines from the bottom up.
    [[nodiscard]] static float columnX(int indexInRow);
    [[nodiscard]] static float lineY(int indexInRow);
    [[nodiscard]] static float contentBottom() { return rowCentre(0) - kRowHeight / 2 - kMargin; }
    [[nodiscard]] static float contentTop() { return rowCentre(kRows - 1) + kRowHeight / 2 + kMargin; }
};

/// The "LevelSelection" scene file.
std::string selectionSceneJson();

} // namespace pf
