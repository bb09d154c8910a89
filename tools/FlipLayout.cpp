/*
 * Turns a layout into the JSON text of templates and scenes, and builds the level menu's scene.
 * The template holds the fixed frame, the ball and one object per part, with a numbered name for
 * kinds that can repeat. A scene then either refers to that template by name or carries it in
 * full, and adds the HUD around it. The objects are ordered JSON, so keys appear in the order in
 * which they are set and equal layouts give equal text.
 */
#include "tools/FlipLayout.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace pf {

namespace {

using J = nlohmann::ordered_json;

// The menu's last level goes back to the level selection, as numbered level 306 does.
constexpr int kLastMenuLevel = 60;

// Removes the small remainders that float sums leave, such as those from halving a box's limits.
float round4(float v) {
    return std::round(v * 10000.0f) / 10000.0f;
}
J vec(Vec2 v) {
    return J::array({round4(v.x), round4(v.y)});
}

// An empty name and a zero rotation are left out, so the object then has no such key at all; the
// ball is placed without a name this way.
J placed(const std::string& templ, const std::string& name, Vec2 pos, float rotation = 0) {
    J o;
    o["template"] = templ;
    if (!name.empty()) o["name"] = name;
    o["position"] = vec(pos);
    if (rotation != 0) o["rotation"] = round4(rotation);
    return o;
}

/// The axis-aligned extent of a w x h rectangle turned by `deg`.
Vec2 turnedExtent(float w, float h, float deg) {
    // Has to match the formula in the generator, which reserved the room for the pieces; otherwise
    // the shaded boxes would not fit the areas the obstacles were placed with.
    float c = std::abs(std::cos(deg * kDeg2Rad)), s = std::abs(std::sin(deg * kDeg2Rad));
    return {w * c + h * s, w * s + h * c};
}

/// The shaded area a dragged obstacle of the given extent may cover.
J boxFor(const std::string& id, const std::string& name, const FlipBox& b, Vec2 extent) {
    // The box limits the obstacle's centre, so its outline reaches half an extent further on each
    // side, plus a rim of 0.06. Limits of -1 and 1 with an extent of 1.5 give a width of 2 + 1.5 +
    // 0.12 = 3.62.
    J o = placed("flip_obstacle_box", name, {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
    o["id"] = id;
    o["scale"] = vec({b.xMax - b.xMin + extent.x + 0.12f, b.yMax - b.yMin + extent.y + 0.12f});
    return o;
}

// Writes the unpadded limits of the centre, not the size of the shaded area, under the name of the
// component that moves the obstacle.
void setBox(J& set, const std::string& type, const FlipBox& b) {
    set[type + ".xMin"] = round4(b.xMin);
    set[type + ".xMax"] = round4(b.xMax);
    set[type + ".yMin"] = round4(b.yMin);
    set[type + ".yMax"] = round4(b.yMax);
}

J frame() {
    J out = J::array();
    J camera = {{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}}};
    // Both horizontal limits are 0, which leaves the camera no range sideways; vertically it runs
    // from kCameraYMin to 0.
    camera["components"] = J::array({{{"type", "Camera"}, {"background", "#fff3e0"}},
                                     {{"type", "CameraFollow"},
                                      {"xMin", 0},
                                      {"xMax", 0},
                                      {"yMin", FlipField::kCameraYMin},
                                      {"yMax", 0}}});
    out.push_back(camera);
    return out;
}

J solid(const std::string& templ, const std::string& name, Vec2 pos, float rotation, Vec2 size) {
    J o = placed(templ, name, pos, rotation);
    // Collider and picture get the same size, so what is seen is what the ball hits.
    o["set"] = {{"BoxCollider2D.size", vec(size)}, {"SpriteRenderer.size", vec(size)}};
    return o;
}

} // namespace

std::string FlipLayout::templateName() const {
    // Serves as the template's file name and as the reference inside scenes, so the two stay in
    // step. Numbers below 10 are padded: level 7 gives flip_level_07.
    return fmt::format("flip_level_{:02}", number);
}

std::string FlipLayout::templateJson() const {
    J root;
    root["name"] = "Flip Layout";
    J kids = frame();
    J bg = {{"name", "Background"}, {"tag", "BG"}, {"position", {0, -0.4, 5}}};
    bg["components"] = J::array(
        {{{"type", "SpriteRenderer"}, {"picture", background}, {"size", {5.7, 11.2}}, {"sortingOrder", -20}},
         {{"type", "BGFlip"}, {"bg", background}}});
    kids.push_back(bg);
    // The walls' inner faces are at 2.74 - 0.08 = 2.66 and the ceiling's width of 5.64 spans their
    // outer faces exactly, closing the corners. The generator's field limits lie just inside this
    // frame and have to follow if it is moved.
    kids.push_back(solid("wall", "Wall L", {-2.74f, -0.3f}, 0, {0.16f, 9.3f}));
    kids.push_back(solid("wall", "Wall R", {2.74f, -0.3f}, 0, {0.16f, 9.3f}));
    kids.push_back(solid("shelf", "Ceiling", {0, 4.26f}, 0, {5.64f, 0.2f}));
    J pit = placed("flip_dead", "Pit", {0, -4.86f});
    // The collider's top is at -4.86 + 0.15 = -4.71, below the generator's lowest allowed piece at
    // -4.55. The picture is taller than the collider.
    pit["set"] = {{"BoxCollider2D.size", vec({5.4f, 0.3f})},
                  {"SpriteRenderer.picture", "flip_dead_pit"},
                  {"SpriteRenderer.size", vec({5.48f, 0.55f})}};
    kids.push_back(pit);
    J floor = {{"name", "Floor"}, {"position", {0, -5.55}}};
    floor["components"] = J::array(
        {{{"type", "SpriteRenderer"}, {"picture", "flip_floor"}, {"size", {5.7, 0.9}}, {"sortingOrder", 3}}});
    kids.push_back(floor);
    J ballPlaced = placed("flip_ball", "", ball);
    if (number == kLastMenuLevel) ballPlaced["set"] = {{"Circle512X512/PlayerScript.lastLevel", true}};
    kids.push_back(ballPlaced);

    // Counters per kind, so names follow the order of the parts. A cage's walls and roof are
    // counted as blocks and ledges along with the free ones.
    int walls = 0, shelves = 0, planks = 0, flippers = 0, hooks = 0, zones = 0, spikes = 0;
    for (const FlipPart& p : parts) {
        switch (p.kind) {
        case FlipPart::Kind::Wall:
            kids.push_back(solid("wall", fmt::format("Block {}", ++walls), p.pos, p.rotation, p.size));
            break;
        case FlipPart::Kind::Shelf:
            kids.push_back(solid("shelf", fmt::format("Ledge {}", ++shelves), p.pos, p.rotation, p.size));
            break;
        case FlipPart::Kind::Goal:
            // The flag takes precedence: an upside-down goal is written with 180 degrees whatever
            // its rotation says.
            kids.push_back(placed("flip_goal", "Goal", p.pos, p.upsideDown ? 180.0f : p.rotation));
            break;
        case FlipPart::Kind::Plank: {
            ++planks;
            // The id ties the shaded box to its plank: the box carries it and the plank's
            // ObstacleMove refers to it, so both must use the same text.
            std::string id = fmt::format("plankBox{}", planks);
            kids.push_back(boxFor(id, fmt::format("Plank {} Box", planks), p.box,
                                  turnedExtent(p.size.x, 0.2f, p.rotation)));
            J o = placed("flip_plank", fmt::format("Plank {}", planks), p.pos, p.rotation);
            J set = {{"ObstacleMove.obstacleBG", id}};
            setBox(set, "ObstacleMove", p.box);
            // The collider is 0.02 thinner than the picture and than the 0.2 used for the plank's
            // extent.
            set["BoxCollider2D.size"] = vec({p.size.x, 0.18f});
            set["SpriteRenderer.size"] = vec({p.size.x, 0.2f});
            o["set"] = set;
            kids.push_back(o);
            break;
        }
        case FlipPart::Kind::Hook: {
            ++hooks;
            std::string id = fmt::format("hookBox{}", hooks);
            // Hooks have no size in the layout, so the shaded area is worked out from a fixed 1.4
            // x 0.8 before turning.
            kids.push_back(
                boxFor(id, fmt::format("Hook {} Box", hooks), p.box, turnedExtent(1.4f, 0.8f, p.rotation)));
            J o = placed("flip_hook", fmt::format("Hook {}", hooks), p.pos, p.rotation);
            // Hooks use another component than planks, and its key is spelled differently; both
            // spellings have to stay as they are.
            J set = {{"ObstacleScript.ObstacelBG", id}};
            setBox(set, "ObstacleScript", p.box);
            o["set"] = set;
            kids.push_back(o);
            break;
        }
        case FlipPart::Kind::Flipper: {
            J o = placed("flip_flipper", fmt::format("Flipper {}", ++flippers), p.pos, p.rotation);
            float len = p.size.x;
            // The part's position is the pivot, so the collider is shifted along the arm: a length
            // of 1.2 gives an offset of 0.55 and a collider from -0.05 to 1.15. The picture is
            // given twice the arm's length.
            o["set"] = {{"BoxCollider2D.size", vec({len, 0.18f})},
                        {"BoxCollider2D.offset", vec({len / 2 - 0.05f, 0})},
                        {"SpriteRenderer.size", vec({2 * len, 0.26f})}};
            kids.push_back(o);
            break;
        }
        case FlipPart::Kind::Hat:
            // The suffix becomes part of both names, so a hat and its red hat can be told from
            // another pair in the same layout.
            kids.push_back(placed("flip_hat", "Hat Group " + p.suffix, p.pos, p.rotation));
            break;
        case FlipPart::Kind::RedHat:
            kids.push_back(placed("flip_red_hat", "Red hat " + p.suffix, p.pos, p.rotation));
            break;
        case FlipPart::Kind::Gravity:
            kids.push_back(placed("flip_gravity", fmt::format("Gravity {}", ++zones), p.pos));
            break;
        case FlipPart::Kind::Spikes: {
            J o = placed("flip_dead", fmt::format("Spikes {}", ++spikes), p.pos, p.rotation);
            // The collider takes 60% of the drawn height, so a strip 0.2 high only has 0.12 of it
            // as its hit area.
            o["set"] = {{"BoxCollider2D.size", vec({p.size.x, p.size.y * 0.6f})},
                        {"SpriteRenderer.size", vec(p.size)}};
            kids.push_back(o);
            break;
        }
        }
    }
    root["children"] = kids;
    return root.dump(1) + "\n";
}

namespace {

// Builds the object list shared by both kinds of scene; layoutObject is either a reference to the
// template or the whole layout, and comes first.
J sceneObjects(const FlipLayout& layout, const std::string& sceneName, J layoutObject) {
    J objects = J::array({layoutObject});
    J hud = {{"template", "flip_hud"}};
    // Only names beginning with "Level " count as menu levels. The numbered copies, such as "258",
    // keep the HUD's own caption and get no large number behind the field.
    bool menuLevel = sceneName.rfind("Level ", 0) == 0;
    if (menuLevel) {
        // The caption names the level itself; the button manager would add "Level " to the scene's name.
        hud["set"] = {{"ButtonManager.levelNumber", nullptr}, {"Top Bar/Caption/UIText.text", sceneName}};
    }
    objects.push_back(hud);
    if (menuLevel) {
        J number = {{"name", "Level Number"}, {"position", {0, 0.4, 4}}};
        number["components"] =
            J::array({{{"type", "TextMesh"}, {"fontSize", 2.4}, {"bold", true}, {"color", {1, 1, 1, 0.45}}},
                      {{"type", "BGTextScript"}}});
        objects.push_back(number);
    }
    (void)layout;
    return objects;
}

} // namespace

// Holds only the template's name, so the template file has to be written as well before the scene
// can be used.
std::string flipSceneJson(const FlipLayout& layout, const std::string& sceneName) {
    J scene;
    scene["name"] = sceneName;
    scene["objects"] = sceneObjects(layout, sceneName, {{"template", layout.templateName()}});
    return scene.dump(1) + "\n";
}

// Carries the layout itself, so a trial layout can be solved without putting a template among the
// assets. Going through templateJson() makes sure the trial has the same objects as the final
// level.
std::string flipSceneJsonInline(const FlipLayout& layout, const std::string& sceneName) {
    J scene;
    scene["name"] = sceneName;
    scene["objects"] = sceneObjects(layout, sceneName, J::parse(layout.templateJson()));
    return scene.dump(1) + "\n";
}

std::string flipLevelMenuJson() {
    // The distance between neighbouring pages. Backgrounds are 5.64 wide, a little more than this,
    // so no gap shows between two pages.
    constexpr float kPage = 5.625f;
    const char* groups[] = {"1-10", "11-20", "21-30", "31-40", "41-50", "51-60"};
    const char* backgrounds[] = {"flip_bg_day", "flip_bg_mint", "flip_bg_dusk",
                                 "flip_bg_day", "flip_bg_mint", "flip_bg_night"};
    J objects = J::array();
    J camera = {{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}}};
    camera["components"] = J::array({{{"type", "Camera"}, {"background", "#fff3e0"}}});
    objects.push_back(camera);
    for (int g = 0; g < 6; ++g) {
        // The groups lie side by side along x: the fourth, 31-40, is at 5.625 * 3 = 16.875.
        J group = {{"name", groups[g]}, {"position", {round4(kPage * static_cast<float>(g)), 0}}};
        J kids = J::array();
        J bg = {{"name", "Background"}, {"position", {0, 0, 5}}};
        bg["components"] = J::array({{{"type", "SpriteRenderer"},
                                      {"picture", backgrounds[g]},
                                      {"size", {5.64, 10.1}},
                                      {"sortingOrder", -20}}});
        kids.push_back(bg);
        J title = {{"name", "Title"}, {"position", {0, 3.35}}};
        title["components"] = J::array({{{"type", "TextMesh"},
                                         {"text", fmt::format("LEVELS {}", groups[g])},
                                         {"fontSize", 0.34},
                                         {"bold", true},
                                         {"color", "#1d3557"},
                                         {"sortingOrder", 2}}});
        kids.push_back(title);
        for (int i = 0; i < 10; ++i) {
            int level = g * 10 + i + 1;
            // Two columns of five rows, filled left to right. Level 27 is g = 2, i = 6, so it is
            // in the left column at y = 2.05 - 1.36 * 3 = -2.03.
            Vec2 at{i % 2 == 0 ? -1.3f : 1.3f, 2.05f - 1.36f * static_cast<float>(i / 2)};
            // The level's number is the object's name; no other property here tells the balls
            // apart.
            kids.push_back(placed("flip_level_ball", std::to_string(level), at));
        }
        group["children"] = kids;
        objects.push_back(group);
    }
    // Both anchors are the same point, so the button keeps its fixed size and `at` is its offset
    // from there. The click goes to the object with the id "canvas", which therefore must have a
    // component of the given type.
    auto button = [](const std::string& name, const std::string& picture, J anchor, Vec2 at,
                     const std::string& type, const std::string& op) {
        J b = {{"name", name}};
        b["components"] =
            J::array({{{"type", "RectTransform"},
                       {"anchorMin", anchor},
                       {"anchorMax", anchor},
                       {"anchoredPosition", vec(at)},
                       {"sizeDelta", {150, 150}}},
                      {{"type", "UIImage"}, {"picture", picture}},
                      {{"type", "UIButton"},
                       {"onClick", J::array({{{"object", "canvas"}, {"type", type}, {"op", op}}})}}});
        return b;
    };
    // This id is what the buttons' click targets refer to; renaming it here alone would disconnect
    // them.
    J canvas = {{"id", "canvas"}, {"name", "Level Menu Canvas"}};
    canvas["components"] =
        J::array({{{"type", "Canvas"}, {"sortingOrder", 10}},
                  {{"type", "ButtonManager"}},
                  // After the button manager, whose back key would open the level selection: the menu's back
                  // key and back button lead to the game's main menu.
                  {{"type", "SceneLink"}, {"scene", "MainMenu"}, {"onBackKey", true}}});
    J header = {{"name", "Header"}};
    header["components"] = J::array({{{"type", "RectTransform"},
                                      {"anchorMin", {0, 1}},
                                      {"anchorMax", {1, 1}},
                                      {"pivot", {0.5, 1}},
                                      {"sizeDelta", {0, 170}}},
                                     {{"type", "UIImage"}, {"picture", "hud_bar"}}});
    J headerKids = J::array();
    J back = button("Back Button", "btn_levels", {0, 0.5}, {95, 4}, "SceneLink", "Open");
    // Relies on button() listing the RectTransform first; another order there would put the size
    // on the wrong component.
    back["components"][0]["sizeDelta"] = {120, 120};
    headerKids.push_back(back);
    J heading = {{"name", "Heading"}};
    heading["components"] =
        J::array({{{"type", "RectTransform"}, {"anchoredPosition", {0, 4}}, {"sizeDelta", {700, 120}}},
                  {{"type", "UIText"},
                   {"text", "BALL FLIP"},
                   {"fontSize", 70},
                   {"bold", true},
                   {"color", "#f1faee"}}});
    headerKids.push_back(heading);
    header["children"] = headerKids;
    // The page buttons sit in the lower corners, 130 inward from each edge, which is why the right
    // one has a negative x offset.
    canvas["children"] =
        J::array({header, button("Page Left", "btn_prev", {0, 0}, {130, 130}, "ButtonManager", "btnLeft"),
                  button("Page Right", "btn_next", {1, 0}, {-130, 130}, "ButtonManager", "btnRight")});
    objects.push_back(canvas);
    J scene;
    scene["name"] = "LevelMenu";
    scene["objects"] = objects;
    return scene.dump(1) + "\n";
}

} // namespace pf
