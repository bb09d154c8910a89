// The level selection screen: where it opens, which buttons are open, unlocking and erasing.
#include <gtest/gtest.h>

#include "core/Vocabulary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/ConfirmDialog.h"
#include "flow/LevelSelctionCanvas.h"
#include "flow/LevelUnlock.h"
#include "tests/flow/FlowGame.h"

namespace pf::test {
namespace {

// Opens the level selection scene and checks its scrolling list, its level buttons and the ways
// out of it. The settings drive it all: a saved level number decides where the list opens, and the
// key of a passed level opens the button after it. Tests therefore write a setting, run a frame so
// the screen can react, and then read the buttons or the list. Level 306 is the last button, and
// its opening hangs on key "305".
constexpr int kLevels = 306;

// The accessors search the current scene on each call, so they stay right from frame to frame but
// are of no use once another scene is loaded.
struct Selection : FlowGame {
    Selection() : FlowGame(vocab::kLevelSelectionScene) {}
    LevelSelctionCanvas& canvas() { return *game->findObjectOfType<LevelSelctionCanvas>(); }
    RectTransform& list() { return *canvas().levelContainer; }
    GameObject& button(int level) { return *game->find("Level " + std::to_string(level)); }
    // Open means that the button reacts to clicks; the picture and the number are checked
    // separately.
    bool open(int level) { return button(level).getComponent<UIButton>()->interactable; }
};

TEST(LevelSelection, OpensAtTheRowOfTheLevelJustPlayed) {
    constexpr float kAuthored = 777; // a place no row has, to see that the list was not moved
    struct Case {
        // Twelve levels share a row, and a row is 1518 units: levels 1 to 12 sit at 13922 and 13
        // begins the next at 12404. From level 253 on the places are 15 higher than that step
        // gives, -17941 instead of -17956.
        int level;
        bool moves;
        float y;
    } cases[] = {{1, true, 13922},   {12, true, 13922},   {13, true, 12404},    {240, true, -14920},
                 {241, true, -16438}, {252, true, -16438}, {253, true, -17941}, {300, true, -22495},
                 {301, true, -24013}, {306, true, -24013}, {0, false, kAuthored}, {307, false, kAuthored},
                 {-4, false, kAuthored}};
    for (const Case& c : cases) {
        Selection s;
        // Has to be saved before the first frame, which is when the screen reads it and resets it
        // to 0.
        s->settings().setInt(vocab::kLevelNumber, c.level);
        s.list().anchoredPosition.y = kAuthored;
        runFrames(*s, 1);
        EXPECT_FLOAT_EQ(s.list().anchoredPosition.y, c.y) << "LevelNumber " << c.level;
        EXPECT_EQ(s->settings().getInt(vocab::kLevelNumber), 0) << "consumed in every case";
        // The numbers 0, 307 and -4 have no button to look for, so only the untouched list is
        // checked for them.
        if (!c.moves) continue;
        // The button of that level is then in view, clear of the header.
        ScreenRect view = s->find("View")->getComponent<RectTransform>()->screenRect();
        ScreenRect b = s.button(c.level).getComponent<RectTransform>()->screenRect();
        // Screen y grows upwards: the button's bottom edge must not lie below the view's, nor its
        // top edge above it.
        EXPECT_GE(b.y, view.y) << "level " << c.level;
        EXPECT_LE(b.top(), view.top()) << "level " << c.level;
    }
}

TEST(LevelSelection, TopGoesToItsFixedPlaceAndAVisitWithNoLevelKeepsTheAuthoredOne) {
    Selection s;
    runFrames(*s, 1);
    EXPECT_FLOAT_EQ(s.list().anchoredPosition.y, 13922) << "the authored place shows the first row";
    s.canvas().Top();
    // Not the place of any row: it lies between those of levels 241 and 253.
    EXPECT_FLOAT_EQ(s.list().anchoredPosition.y, -17208);
}

TEST(LevelSelection, AFreshStoreOpensOnlyTheFirstLevel) {
    Selection s;
    runFrames(*s, 1);
    for (int level = 1; level <= kLevels; ++level) {
        GameObject& b = s.button(level);
        auto* unlock = b.getComponent<LevelUnlock>();
        bool first = level == 1;
        // Asserted first, because a button wired to the wrong level would make the checks after it
        // meaningless. Level 1 points at 0.
        ASSERT_EQ(unlock->previousLevel, level - 1);
        EXPECT_EQ(s.open(level), first) << "level " << level;
        EXPECT_EQ(unlock->text->enabled(), first) << "level " << level;
        EXPECT_EQ(unlock->pinImage->picture, first ? unlock->unlockedHolder : unlock->locked) << "level " << level;
        EXPECT_EQ(unlock->text->gameObject().parent(), b.child(0)) << "the number rides on the pin";
    }
    EXPECT_EQ(s.button(1).getComponent<LevelUnlock>()->text->text, "1");
}

TEST(LevelSelection, PassingALevelOpensTheNextWithinAFrame) {
    Selection s;
    runFrames(*s, 1);
    ASSERT_FALSE(s.open(8));
    // Written as a win would leave it, while the screen is already open. Level 9 stays shut
    // because it waits for key "8".
    s->settings().setInt("7", 1);
    runFrames(*s, 1);
    EXPECT_TRUE(s.open(8));
    EXPECT_EQ(s.button(8).getComponent<LevelUnlock>()->text->text, "8");
    EXPECT_FALSE(s.open(9));
}

TEST(LevelSelection, UnlockAllOpensEveryLevelAndDErasesEverything) {
    Selection s;
    runFrames(*s, 1);
    s.canvas().UnlockAll();
    EXPECT_TRUE(s->log().contains("AllUnlocked"));
    runFrames(*s, 1);
    for (int level = 1; level <= kLevels; ++level) EXPECT_TRUE(s.open(level)) << "level " << level;

    // A counter that has nothing to do with unlocking, set above zero so that its reset shows the
    // erase covers more than levels.
    s->settings().setInt(vocab::kAdOnNext, 2);
    s.press(Key::D);
    runFrames(*s, 2);
    // Key "305" is the one that holds level 306 open, so it stands for the whole unlocked list.
    EXPECT_EQ(s->settings().getInt("305"), 1) << "one key press does not erase: it asks";
    ConfirmDialog& dialog = *ConfirmDialog::of(*s);
    ASSERT_TRUE(dialog.isOpen());
    dialog.Yes();
    EXPECT_EQ(s->settings().getInt("0"), 0);
    EXPECT_EQ(s->settings().getInt("305"), 0);
    EXPECT_EQ(s->settings().getInt(vocab::kAdOnNext), 0);
    runFrames(*s, 1);
    // Level 1 is open even though key "0" now reads 0; it needs no earlier pass.
    EXPECT_TRUE(s.open(1));
    EXPECT_FALSE(s.open(2));
    EXPECT_FALSE(s.open(306));
}

TEST(LevelSelection, ALevelButtonLoadsItsLevelAndTheBackKeyTheMainMenu) {
    {
        Selection s;
        // Passing 41 is what opens button 42; on a fresh store the click below would do nothing.
        s->settings().setInt("41", 1);
        runFrames(*s, 1);
        s.button(42).getComponent<UIButton>()->click();
        runFrames(*s, 1);
        EXPECT_EQ(s->activeSceneName(), "42");
        // The build index is two above the level number here, so the two must not be mixed up.
        EXPECT_EQ(s->activeSceneIndex(), 44);
    }
    {
        Selection s;
        runFrames(*s, 1);
        // Level 2 is still locked on this fresh store, so the click is swallowed and the scene
        // stays.
        s.button(2).getComponent<UIButton>()->click();
        runFrames(*s, 1);
        EXPECT_EQ(s->activeSceneName(), vocab::kLevelSelectionScene) << "a locked level does not open";
        s.press(Key::Escape);
        EXPECT_EQ(s->activeSceneName(), vocab::kMainMenuScene);
    }
}

} // namespace
} // namespace pf::test
