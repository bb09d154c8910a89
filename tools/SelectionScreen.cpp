/*
 * Builds the level selection screen as scene text: a scrolling list of level buttons under a fixed
 * header, placed from the constants in SelectionGeometry. selectionSceneJson() makes the rows from
 * the bottom up, wraps them in a content object, a scrolling view and a canvas, then adds the
 * camera and background and returns one string. Rows are placed from the content's pivot, buttons
 * from their row's centre. Objects refer to one another by id ("content", "view", "canvas",
 * "starTotal", "chapter0" and on), so an id and the places that name it must change together.
 */
#include "tools/SelectionScreen.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace pf {

namespace {
using Json = nlohmann::ordered_json;
// The first row above the seam, and how far it and the rows after it drop. Rows 20 and 21 are
// therefore 1503 apart instead of 1518, and the gap between their 1490 high panels shrinks from 28
// to 13.
constexpr int kShiftedFrom = 21;
constexpr float kShift = 15;
constexpr float kColumnStep = 330;
} // namespace

// Row 0 gives -13922, row 9 gives 9 * 1518 - 13922 = -260, and row 21 gives 31878 - 13922 - 15 =
// 17941. contentTop() goes through here too, so a change to the shift also moves the content's
// height and pivot.
float SelectionGeometry::rowCentre(int r) {
    return static_cast<float>(r) * kRowHeight - kFirstRowY - (r >= kShiftedFrom ? kShift : 0.0f);
}

// The remainder picks the column: 0, 1 and 2 become -330, 0 and 330.
float SelectionGeometry::columnX(int i) { return static_cast<float>(i % 3 - 1) * kColumnStep; }

float SelectionGeometry::lineY(int i) {
    float line = kRowHeight / 4;
    return (static_cast<float>(i / 3) + 0.5f) * line - kRowHeight / 2;
}

namespace {

// A brace list becomes a JSON object only when every entry is a pair that starts with a string;
// {x, y} therefore stays an array. Anchors and pivot are left to the component's defaults, so
// objects that need others spell out their RectTransform.
Json rect(float x, float y, float w, float h) {
    return {{"type", "RectTransform"}, {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

Json label(const std::string& text, int size, const char* color = "#f1faee") {
    return {{"type", "UIText"}, {"text", text}, {"fontSize", size}, {"bold", true}, {"color", color}};
}

// The title, the total of stars and a row of chapter buttons (fifty levels each).
Json headerChildren() {
    using G = SelectionGeometry;
    Json children = Json::array();
    children.push_back({{"name", "Title"}, {"components", {rect(-110, 50, 700, 110), label("SELECT LEVEL", 64)}}});
    children.push_back({{"name", "Star Icon"},
                        {"components",
                         {rect(290, 50, 64, 64), {{"type", "UIImage"}, {"picture", "star"}, {"raycastTarget", false}}}}});
    children.push_back({{"id", "starTotal"}, {"name", "Star Total"}, {"components", {rect(425, 48, 220, 80), label("0 / 918", 40)}}});
    constexpr int kChapter = 50;
    // Rounds up so that a short last chapter still gets a button: (306 + 49) / 50 = 7, the last
    // one covering 301-306.
    const int chapters = (G::kLevels + kChapter - 1) / kChapter;
    for (int c = 0; c < chapters; ++c) {
        const int first = c * kChapter + 1, last = std::min(first + kChapter - 1, G::kLevels);
        // Centres the buttons about x = 0: of seven, the first lands at (0 - 3) * 152 = -456 and
        // the last at 456. The step leaves 8 units between buttons 144 wide.
        const float x = (static_cast<float>(c) - static_cast<float>(chapters - 1) / 2) * 152;
        children.push_back({{"id", fmt::format("chapter{}", c)},
                            {"name", fmt::format("Chapter {}-{}", first, last)},
                            {"components",
                             {rect(x, -62, 144, 78),
                              {{"type", "UIImage"}, {"picture", "btn_switch"}, {"color", {0.27, 0.48, 0.62, 1}}},
                              {{"type", "UIButton"},
                               {"onClick", {{{"object", "canvas"},
                                             {"type", "LevelProgress"},
                                             {"op", "Jump"},
                                             {"arg", std::to_string(first)}}}}}}},
                            {"children",
                             {{{"name", "Label"},
                               {"components", {rect(0, 4, 140, 60), label(fmt::format("{}-{}", first, last), 28, "#ffffff")}}}}}});
    }
    return children;
}

// Has to give the same ids as the buttons in headerChildren(). The 49 and 50 repeat kChapter - 1
// and kChapter, so a new chapter size must be set in both functions.
Json chapterIds() {
    Json ids = Json::array();
    for (int c = 0; c < (SelectionGeometry::kLevels + 49) / 50; ++c) ids.push_back(fmt::format("chapter{}", c));
    return ids;
}

} // namespace

std::string selectionSceneJson() {
    using G = SelectionGeometry;
    const float bottom = G::contentBottom(), top = G::contentTop();
    const float height = top - bottom;
    // The pivot as a share of the height, counted from the bottom: with bottom = -14801 and top =
    // 24892 the height is 39693 and the pivot about 0.373.
    const float pivotY = -bottom / height;

    Json rows = Json::array();
    for (int r = 0; r < G::kRows; ++r) {
        Json buttons = Json::array();
        int first = r * G::kPerRow + 1;
        // 26 rows of twelve have 312 places for 306 levels, so the last row stops at 306 and has
        // six buttons, on its two lowest lines.
        int last = std::min(first + G::kPerRow - 1, G::kLevels);
        buttons.push_back({{"name", "Label"},
                           {"components",
                            {{{"type", "RectTransform"},
                              {"anchorMin", {0.5, 1}},
                              {"anchorMax", {0.5, 1}},
                              {"anchoredPosition", {0, -4}},
                              {"sizeDelta", {600, 70}}},
                             {{"type", "UIText"},
                              {"text", fmt::format("LEVELS {} - {}", first, last)},
                              {"fontSize", 40},
                              {"bold", true},
                              {"color", "#1d3557"}}}}});
        for (int level = first; level <= last; ++level) {
            int i = level - first;
            // Values set on the level_button template, keyed by component and field. Level 17 is i
            // = 4 of row 1: it sits at (0, -199.75), has previousLevel 16 and passes "17" to
            // GoToLevel.
            Json set = {{"RectTransform.anchoredPosition", {G::columnX(i), G::lineY(i) - 10}},
                        {"LevelUnlock.previousLevel", level - 1},
                        {"UIButton.onClick", {{{"object", "canvas"},
                                               {"type", "LevelSelctionCanvas"},
                                               {"op", "GoToLevel"},
                                               {"arg", std::to_string(level)}}}}};
            // Level 1 gets previousLevel 0, which is no level of this list, so it alone carries
            // this flag.
            if (level == 1) set["LevelUnlock.lvl1"] = true;
            buttons.push_back({{"template", "level_button"}, {"name", fmt::format("Level {}", level)}, {"set", set}});
        }
        // Anchoring at pivotY puts the row's anchor on the content's own pivot, the point
        // rowCentre() measures from. With any other anchor all rows would be off by the same
        // distance.
        rows.push_back({{"name", fmt::format("Row {}", r)},
                        {"components",
                         {{{"type", "RectTransform"},
                           {"anchorMin", {0.5, pivotY}},
                           {"anchorMax", {0.5, pivotY}},
                           {"anchoredPosition", {0, G::rowCentre(r)}},
                           {"sizeDelta", {1020, 1490}}},
                          {{"type", "UIImage"}, {"picture", "row_panel"}}}},
                        {"children", buttons}});
    }

    // The pivot starts 13922 above the middle of the view and row 0 lies 13922 below the pivot, so
    // the list opens with row 0 centred.
    Json content = {{"id", "content"},
                    {"name", "Levels"},
                    {"components",
                     {{{"type", "RectTransform"},
                       {"anchorMin", {0, 0.5}},
                       {"anchorMax", {1, 0.5}},
                       {"pivot", {0.5, pivotY}},
                       {"anchoredPosition", {0, G::kFirstRowY}},
                       {"sizeDelta", {0, height}}}}},
                    {"children", rows}};
    // On a canvas 1920 high, the size delta of 1680 - 1920 = -240 leaves a view of 1680. Moving
    // its centre down by 120 keeps the bottom edge in place and frees the strip at the top for the
    // header.
    Json view = {{"id", "view"},
                 {"name", "View"},
                 {"components",
                  {{{"type", "RectTransform"},
                    {"anchorMin", {0, 0}},
                    {"anchorMax", {1, 1}},
                    {"anchoredPosition", {0, -(1920 - G::kViewHeight) / 2}},
                    {"sizeDelta", {0, G::kViewHeight - 1920}}},
                   {{"type", "UIImage"}, {"color", {1, 1, 1, 0}}},
                   {{"type", "ScrollRect"}, {"content", "content"}, {"vertical", true}, {"horizontal", false}}}},
                 {"children", {content}}};
    Json header = {{"name", "Header"},
                   {"components",
                    {{{"type", "RectTransform"},
                      {"anchorMin", {0, 1}},
                      {"anchorMax", {1, 1}},
                      {"pivot", {0.5, 1}},
                      {"sizeDelta", {0, 1920 - G::kViewHeight}}},
                     {{"type", "UIImage"}, {"picture", "hud_bar"}}}},
                   {"children", headerChildren()}};
    // The row height and first offset given here are the ones that placed the rows, so scrolling
    // agrees with the layout. The type name LevelSelctionCanvas is also the target of each level
    // button's onClick, so its spelling must stay the same in both places.
    Json canvas = {{"id", "canvas"},
                   {"name", "Level Selection Canvas"},
                   {"components",
                    {{{"type", "Canvas"}},
                     {{"type", "LevelSelctionCanvas"},
                      {"levelContainer", "content"},
                      {"difference", G::kRowHeight},
                      {"initialValue", G::kFirstRowY}},
                     {{"type", "LevelProgress"},
                      {"starLevels", G::kStarLevels},
                      {"totalText", "starTotal"},
                      {"scroll", "view"},
                      {"chapterButtons", chapterIds()}}}},
                   {"children", {view, header, {{"template", "confirm_dialog"}, {"id", "dialog"}}}}};

    std::vector<Json> objects;
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"position", {0, 0, -10}},
                       {"components", Json::array({{{"type", "Camera"}, {"background", "#8ec8eb"}}})}});
    objects.push_back({{"name", "Background"},
                       {"position", {0, 0, 5}},
                       {"components",
                        Json::array({{{"type", "SpriteRenderer"},
                                      {"picture", "sky_mint"},
                                      {"size", {5.625, 10}},
                                      {"sortingOrder", -10}}})}});
    objects.push_back(canvas);

    // One object a line at the top level; the list itself is one long line per row.
    std::string text = "{\n  \"name\": \"LevelSelection\",\n  \"objects\": [\n";
    // dump() without an indent keeps an object on one line. JSON allows no comma after the last
    // entry, so that one gets only the line break.
    for (size_t i = 0; i < objects.size(); ++i)
        text += "    " + objects[i].dump() + (i + 1 < objects.size() ? ",\n" : "\n");
    text += "  ]\n}\n";
    return text;
}

} // namespace pf
