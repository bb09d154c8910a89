// Progress on a real file while the game plays: a win the file refuses is still a win, and each
// action of the player that writes many keys reaches the file as one transaction.
#include <gtest/gtest.h>

#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "core/Vocabulary.h"
#include "engine/InputScript.h"
#include "flow/ButtonCanvas.h"
#include "flow/ConfirmDialog.h"
#include "flow/LevelSelctionCanvas.h"
#include "tests/engine/StoreFiles.h"
#include "tests/render/RenderSupport.h"

namespace pf::test {
namespace {

// A game whose settings live in a real file in a scratch directory. The order of the members
// matters: they are destroyed in reverse, so the game lets go of its file before the directory
// object goes.
struct StoredGame {
    ScratchDir dir;
    std::vector<std::string> warnings;
    std::unique_ptr<Game> game;
    explicit StoredGame(const std::string& scene) {
        GameOptions o;
        o.assetsDir = gameAssets();
        o.settingsPath = dir.store();
        game = std::make_unique<Game>(registry(), o);
        game->setErrorSink([](const std::string&) {});
        startGame(*game, scene);
    }
    Game* operator->() { return game.get(); }
};

// Holds SQLite's write lock from a second connection. BEGIN IMMEDIATE takes the lock at once,
// without writing anything, so the game's own writes are refused until release() commits the empty
// transaction.
struct WriteLock {
    sqlite3* db = nullptr;
    explicit WriteLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db);
        execOrFail(db, "BEGIN IMMEDIATE");
    }
    ~WriteLock() { release(); }
    void release() {
        if (db) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // After a release db is null and closing a null handle does nothing, so the destructor may
        // follow an explicit release().
        sqlite3_close(db);
        db = nullptr;
    }
};

TEST(SavedProgress, AWinTheFileRefusesIsStillAWinAndIsSavedLater) {
    StoredGame g("1");
    // Taken only after the game has started, so the start-up finds the file free and the refusals
    // fall into play.
    WriteLock other(g.dir.store());
    LevelOutcome out = playLevel(*g.game, InputScript::load(gameAssets() + "/solutions/1.txt"), 30);
    ASSERT_TRUE(out.won);
    ButtonCanvas* hud = g->findComponentWithTag<ButtonCanvas>(vocab::kButtonCanvas);
    EXPECT_TRUE(hud->winPanel->activeSelf()) << "the win panel shows";
    // Read through the game's settings, which answer from memory: the value is there although the
    // file has not taken it.
    EXPECT_EQ(g->settings().getInt("1"), 1) << "the level reads as passed";
    EXPECT_TRUE(g->settings().unsavedChanges());

    auto shot = drawFrame(*g.game, "unsaved_notice");
    // A pixel near the left edge, three rows from the end of the picture. The sum of its red,
    // green and blue must stay under 200 of a possible 765, which tells the dark strip from the
    // sky: 0x202020, for example, gives 96.
    uint32_t strip = shot->rgb(3, shot->height() - 3);
    EXPECT_LT(((strip >> 16) & 0xff) + ((strip >> 8) & 0xff) + (strip & 0xff), 200u)
        << std::hex << strip << ": the notice strip is not at the top of the screen";

    other.release();
    hud->LevelSelection(); // the next write takes the refused ones with it
    EXPECT_FALSE(g->settings().unsavedChanges());
    // Reads the file itself rather than asking the game, so only what was really written counts.
    Values saved = readStore(g.dir.store());
    EXPECT_EQ(saved["1"], 1);
    EXPECT_EQ(saved[vocab::kStars], out.ballsLeft);
    EXPECT_EQ(saved[vocab::kLevelNumber], 1);
}

TEST(SavedProgress, UnlockAllAndTheEraseKeyAreOneTransactionEach) {
    StoredGame g("LevelSelection");
    runFrames(*g.game, 2);
    auto* screen = g->findObjectOfType<LevelSelctionCanvas>();
    ASSERT_NE(screen, nullptr);
    // Taken after the start-up frames, so that commits made by starting the scene are not counted.
    uint64_t before = g->settings().commits();
    screen->UnlockAll();
    EXPECT_EQ(g->settings().commits(), before + 1);
    Values saved = readStore(g.dir.store());
    // The keys run from 0 to 305, not from 1 to 306: passing a level opens the next one, so key
    // 305 is enough to open level 306.
    for (int i = 0; i < 306; ++i)
        EXPECT_EQ(saved[std::to_string(i)], 1) << i;

    // Every level button hears the key; it asks once, and the yes erases the store once.
    g->input().beginFrame();
    g->input().keyDown(Key::D);
    g->frame(1.0f / 60);
    g->input().keyUp(Key::D);
    EXPECT_EQ(g->settings().commits(), before + 1) << "nothing erased before the player says yes";
    ConfirmDialog* dialog = ConfirmDialog::of(*g.game);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isOpen());
    dialog->Yes();
    // One more commit, although hundreds of keys go and many buttons heard the key.
    EXPECT_EQ(g->settings().commits(), before + 2);
    EXPECT_TRUE(readStore(g.dir.store()).empty());
}

} // namespace
} // namespace pf::test
