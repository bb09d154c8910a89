// Progress a player can see: best stars per level kept from the HUD, shown on the selection's tiles with
// a total, the next level marked, locked tiles that say no, chapter jumps and the mouse wheel.
#include <gtest/gtest.h>

#include "core/Vocabulary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/ButtonCanvas.h"
#include "flow/LevelProgress.h"
#include "flow/LevelSelctionCanvas.h"
#include "flow/LevelTile.h"
#include "flow/LevelUnlock.h"
#include "flow/PlayerKeys.h"
#include "tests/flow/FlowGame.h"

namespace pf::test {
namespace {

// Follows a level's result from the HUD into the settings and from there onto the selection
// screen. The first test plays one level again and again and reads the stored stars and losses;
// the others open the selection screen, where Selection finds tiles by level number and reads what
// they show. Stored values are put in before the first frames run, so that the tiles can take them
// up. Taps, drags and wheel turns go through the input system, while chapter buttons are clicked
// directly.
ButtonCanvas& hudOf(Game& g) {
    return *g.findComponentWithTag<ButtonCanvas>(vocab::kButtonCanvas);
}

TEST(Progress, BestStarsAreKeptPerLevelNeverLoweredAndLossesInARowCounted) {
    FlowGame g("4");
    struct Play {
        int stars; // < 0: a loss
        int best;
        // The plays share one game, so each row builds on those before it. Two losses count 1 and
        // 2; a win with 2 stars sets the best to 2 and the losses to 0; a win with 1 leaves the
        // best at 2; a saved 4 is kept as 3.
        int losses;
    } plays[] = {{-1, 0, 1}, {-1, 0, 2}, {2, 2, 0}, {1, 2, 0}, {-1, 2, 1}, {4, 3, 0}, {2, 3, 0}};
    for (const Play& p : plays) {
        // Each play needs a fresh HUD: one that has already shown the lose panel records no win.
        g->loadScene("4");
        runFrames(*g, 2);
        if (p.stars < 0) {
            hudOf(*g).Fail();
        } else {
            g->settings().setInt(vocab::kStars, p.stars);
            hudOf(*g).Win();
        }
        runFrames(*g, 3);
        EXPECT_EQ(g->settings().getInt(keys::bestStars(4)), p.best) << "after a play with " << p.stars;
        EXPECT_EQ(g->settings().getInt(keys::lossesInARow(4)), p.losses) << "after a play with " << p.stars;
        EXPECT_EQ(g->settings().getInt(keys::bestStars(3)), 0) << "a key of its own per level";
    }
}

// The game opened at the level selection, with lookups by level number. They dereference what they
// find, so the level must have a tile.
struct Selection : FlowGame {
    Selection() : FlowGame(vocab::kLevelSelectionScene) {}
    GameObject& button(int level) { return *game->find("Level " + std::to_string(level)); }
    LevelTile& tile(int level) { return *button(level).getComponent<LevelTile>(); }
    LevelProgress& progress() { return *game->findObjectOfType<LevelProgress>(); }
    // A dark slot is active too but carries another picture, so a star counts only when it is both
    // shown and drawn with the tile's lit picture.
    int lit(int level) {
        int n = 0;
        for (auto& s : tile(level).stars)
            n += s->gameObject().activeSelf() && s->picture == tile(level).starLit;
        return n;
    }
    // The first slot speaks for the whole row.
    bool starsShown(int level) { return tile(level).stars[0]->gameObject().activeSelf(); }
    Vec2 centre(int level) {
        ScreenRect r = button(level).getComponent<RectTransform>()->screenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
};

TEST(Progress, TilesShowTheirStarsTheTotalTheNextLevelAndTheirNumberWhenLocked) {
    Selection s;
    SettingsStore& st = s->settings();
    // A level is passed when its number is a key with the value 1; the best stars have keys of
    // their own, so the two can disagree, as they do below for 3 and 9.
    for (int level : {1, 2, 3, 4, 6, 120, 306})
        st.setInt(std::to_string(level), 1);
    st.setInt(keys::bestStars(1), 3);
    st.setInt(keys::bestStars(2), 1);
    st.setInt(keys::bestStars(6), 2);
    st.setInt(keys::bestStars(120), 3);
    st.setInt(keys::bestStars(9), 3);   // not passed (erased since, say): counts for nothing
    st.setInt(keys::bestStars(306), 3); // a ball-flip level earns no stars, whatever the store says
    runFrames(*s, 2);
    EXPECT_EQ(s.lit(1), 3);
    EXPECT_EQ(s.lit(2), 1);
    EXPECT_EQ(s.lit(3), 0) << "passed before stars were kept: three dark slots";
    EXPECT_TRUE(s.starsShown(3));
    EXPECT_FALSE(s.starsShown(5)) << "open, not passed: no stars";
    EXPECT_FALSE(s.starsShown(9));
    // 3 + 1 + 2 + 3 from levels 1, 2, 6 and 120. Level 3 adds 0, and the stars stored for 9 and
    // 306 are left out.
    EXPECT_EQ(s.progress().totalStars(), 9);
    // 255 levels with three stars each make 765.
    EXPECT_EQ(s.progress().totalText->text, "9 / 765") << "only the 255 slingshot levels earn stars";
    EXPECT_FALSE(s.starsShown(306)) << "a passed ball-flip level shows no star slots";

    // Level 5 was skipped from the lose panel and 6 won: 6 is open, and so is 7.
    auto* unlock6 = s.button(6).getComponent<LevelUnlock>();
    EXPECT_TRUE(unlock6->button->interactable);
    EXPECT_EQ(unlock6->pinImage->picture, unlock6->unlockedHolder);
    EXPECT_TRUE(unlock6->text->enabled());
    EXPECT_EQ(unlock6->text->text, "6");
    EXPECT_EQ(s.lit(6), 2);
    // Level 7 has no record of its own; it is open because 6 was passed.
    EXPECT_TRUE(s.button(7).getComponent<UIButton>()->interactable);

    // The furthest open level is the one marked to play next.
    EXPECT_EQ(s.progress().next(), 121);
    for (int level : {5, 7, 121, 122})
        EXPECT_EQ(s.tile(level).nextMarker->activeSelf(), level == 121) << "level " << level;

    // A locked tile shows its number; an open one does not need the small one.
    EXPECT_TRUE(s.tile(8).lockedNumber->gameObject().activeSelf());
    EXPECT_EQ(s.tile(8).lockedNumber->text, "8");
    EXPECT_EQ(s.tile(300).lockedNumber->text, "300");
    EXPECT_FALSE(s.tile(7).lockedNumber->gameObject().activeSelf());
    // Three digits get a smaller size so that they stay on the pin's label.
    auto* unlock121 = s.button(121).getComponent<LevelUnlock>();
    auto* unlock7 = s.button(7).getComponent<LevelUnlock>();
    EXPECT_LT(unlock121->text->fontSize, unlock7->text->fontSize);
}

TEST(Progress, ALockedTileShakesWithASoundWhenTappedButNotWhenDraggedAndAnOpenOneNever) {
    Selection s;
    runFrames(*s, 2);
    // Presses at one point, releases at another and tells whether the tile moved. Movement and
    // sound must agree, so the one result stands for both.
    auto shakes = [&](int level, Vec2 from, Vec2 to) {
        RectTransform& r = *s.button(level).getComponent<RectTransform>();
        const float x = r.anchoredPosition.x;
        // Drops earlier sounds, so that a "locked" found below belongs to this gesture.
        s->audio().clearPlayed();
        s->input().beginFrame();
        s->input().pointerDown(from);
        s->frame(1.0f / 60);
        s->input().beginFrame();
        s->input().pointerMove(to);
        s->input().pointerUp(to);
        s->frame(1.0f / 60);
        // Long enough for a shake to be under way but not over; the place is compared while the
        // tile is still off it.
        runFrames(*s, 5);
        const bool moved = r.anchoredPosition.x != x;
        const auto played = s->audio().played();
        const bool sounded = std::find(played.begin(), played.end(), "locked") != played.end();
        EXPECT_EQ(moved, sounded) << "level " << level;
        runSeconds(*s, 1);
        // The second call starts from the place the first one left, so a shake must not leave the
        // tile shifted.
        EXPECT_FLOAT_EQ(r.anchoredPosition.x, x) << "back in its place";
        return moved;
    };
    EXPECT_TRUE(shakes(2, s.centre(2), s.centre(2)));
    EXPECT_FALSE(shakes(2, s.centre(2), s.centre(2) + Vec2{0, 60})) << "a drag scrolls";
    // An open tile opens its level and says nothing.
    s->audio().clearPlayed();
    // Comes last because the tap leaves the selection scene, and its tiles go with it.
    s.tap(s.centre(1));
    const auto played = s->audio().played();
    EXPECT_EQ(std::find(played.begin(), played.end(), "locked"), played.end());
    EXPECT_EQ(s->activeSceneName(), "1");
}

TEST(Progress, ChapterButtonsJumpAndTheWheelScrollsOverTheList) {
    Selection s;
    runFrames(*s, 1);
    LevelSelctionCanvas& canvas = *s->findObjectOfType<LevelSelctionCanvas>();
    RectTransform& list = *canvas.levelContainer;
    ScreenRect view = s->find("View")->getComponent<RectTransform>()->screenRect();
    for (int first : {1, 51, 101, 151, 201, 251, 301}) {
        // The last chapter is short: 301 + 49 would be 350, so it ends at 306.
        const int last = std::min(first + 49, 306);
        GameObject* chapter = s->find("Chapter " + std::to_string(first) + "-" + std::to_string(last));
        ASSERT_NE(chapter, nullptr) << first;
        chapter->getComponent<UIButton>()->click();
        runFrames(*s, 1);
        float y = 0;
        // Fills y with the list offset that brings the level's row into place; the jump must land
        // on that same offset.
        ASSERT_TRUE(canvas.rowPosition(first, y));
        EXPECT_FLOAT_EQ(list.anchoredPosition.y, y) << "chapter " << first;
        ScreenRect b = s.button(first).getComponent<RectTransform>()->screenRect();
        EXPECT_GE(b.y, view.y) << first;
        EXPECT_LE(b.top(), view.top()) << first;
        // Its own button is the one lit.
        int litButtons = 0;
        // Compares with this chapter's own colour. Its own button always matches, so a count of 1
        // means that no other looks the same.
        for (auto& b : s.progress().chapterButtons)
            litButtons += b->color == chapter->getComponent<UIImage>()->color;
        EXPECT_EQ(litButtons, 1) << "chapter " << first;
    }

    // Starts from the middle of the list, where there is room to scroll; at an end the wheel might
    // have nothing to move.
    s.progress().Jump("101");
    runFrames(*s, 1);
    const float at = list.anchoredPosition.y;
    // The pointer keeps its place across beginFrame, while the wheel turn is given after it, so as
    // to count for the frame about to run.
    s->input().pointerMove({view.x + view.w / 2, view.y + view.h / 2});
    s->input().beginFrame();
    s->input().wheelTurned(-2);
    s->frame(1.0f / 60);
    EXPECT_GT(list.anchoredPosition.y, at) << "turned towards the player: the list goes down to lower levels";
    const float after = list.anchoredPosition.y;
    s->input().pointerMove({view.x + view.w / 2, view.top() + 10}); // over the header
    s->input().beginFrame();
    s->input().wheelTurned(-2);
    s->frame(1.0f / 60);
    EXPECT_FLOAT_EQ(list.anchoredPosition.y, after) << "only over the list";
    // Turns the other way, far more than the list is long, so that only a stop at its end can
    // satisfy the check below.
    for (int i = 0; i < 100; ++i) {
        s->input().pointerMove({view.x + view.w / 2, view.y + view.h / 2});
        s->input().beginFrame();
        s->input().wheelTurned(5);
        s->frame(1.0f / 60);
    }
    ScreenRect content = list.screenRect();
    // The top edges of list and view must meet within a pixel; scrolling past the end would pull
    // them apart.
    EXPECT_NEAR(content.top(), view.top(), 1.0f) << "the wheel stops at the end of the list";
}

} // namespace
} // namespace pf::test
