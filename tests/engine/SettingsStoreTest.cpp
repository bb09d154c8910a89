// The saved settings: what a player's progress rests on.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/SettingsStore.h"
#include "tests/engine/StoreFiles.h"

namespace pf::test {
namespace {

// Runs the store against real database files in scratch folders and judges it from outside. A case
// writes through a SettingsStore, then readStore opens the same file on its own read-only
// connection, so a passing check speaks for the disk and not for the store's memory. Warnings land
// in a vector that the options capture by reference, so that vector is declared before the store
// and outlives it. LockHolder plays a second program that blocks writes, which lets the cases
// follow a refused write from memory to the file.
StoreOptions collecting(std::vector<std::string>& said) {
    StoreOptions o;
    o.warn = [&said](const std::string& m) { said.push_back(m); };
    return o;
}

TEST(SettingsStore, NeverWrittenReadsZeroWritesPersistAndEraseAllEmpties) {
    ScratchDir dir;
    std::vector<std::string> said;
    {
        SettingsStore s(dir.store(), collecting(said));
        EXPECT_TRUE(s.persistent());
        EXPECT_EQ(s.getInt("1"), 0);
        EXPECT_FALSE(s.hasKey("1"));
        s.setInt("1", 1);
        s.setInt("Stars", 3);
        s.setInt("Stars", 2);
        s.setInt("it's \"odd\"; DROP TABLE settings; --", 5);
        s.setInt("gone", 4);
        s.deleteKey("gone");
    }
    // A second store on the same path, opened after the first has closed, so these values can only
    // come from the file.
    SettingsStore s(dir.store(), collecting(said));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(said.empty()) << said.front();
    EXPECT_EQ(s.getInt("1"), 1);
    EXPECT_EQ(s.getInt("Stars"), 2);
    EXPECT_EQ(s.getInt("it's \"odd\"; DROP TABLE settings; --"), 5)
        << "keys are bound, never spliced into SQL";
    EXPECT_FALSE(s.hasKey("gone"));
    s.deleteAll();
    EXPECT_EQ(s.getInt("1"), 0);
    EXPECT_FALSE(s.hasKey("Stars"));
    EXPECT_TRUE(readStore(dir.store()).empty());
}

TEST(SettingsStore, MemoryStoreForTests) {
    SettingsStore s(":memory:");
    EXPECT_FALSE(s.persistent());
    s.setInt("LevelNumber", 12);
    EXPECT_EQ(s.getInt("LevelNumber"), 12);
}

TEST(SettingsStore, EveryWriteIsInTheFileWhenItReturns) {
    ScratchDir dir;
    SettingsStore s(dir.store());
    s.setInt("7", 1);
    // The parentheses around Values{...} keep the macro from splitting its argument at the commas
    // inside the braces.
    EXPECT_EQ(readStore(dir.store()), (Values{{"7", 1}})) << "another reader sees it while the game runs";
    // Zero is a stored value like another; it takes deleteKey to remove the row.
    s.setInt("7", 0);
    s.deleteKey("7");
    EXPECT_TRUE(readStore(dir.store()).empty());
}

TEST(SettingsStore, AUserActionThatWritesManyKeysIsOneTransaction) {
    struct Case {
        const char* action;
        std::function<void(SettingsStore&)> run;
        // Expected commits() over the life of a fresh store; opening it must add none.
        uint64_t commits;
        size_t keysAfter;
    };
    auto unlockAll = [](SettingsStore& s) {
        // The batch has to be a named variable: it stays open until the lambda returns, and the
        // 306 writes are committed together when it is destroyed.
        auto batch = s.batch();
        for (int i = 0; i < 306; ++i)
            s.setInt(std::to_string(i), 1);
    };
    // Calls that change nothing must not commit. Unlocking twice costs 1 commit because the second
    // round finds the same values, and 306 erases after an unlock cost 2 in total because the last
    // 305 find an empty store. The final row shows that writing 0 to an absent key does count as a
    // change: the first call commits and leaves a row, the second does not.
    const Case cases[] = {
        {"unlock all", unlockAll, 1, 306},
        {"unlock all twice", [&](SettingsStore& s) { unlockAll(s), unlockAll(s); }, 1, 306},
        {"batches inside a batch",
         [](SettingsStore& s) {
             auto outer = s.batch();
             s.setInt("Stars", 3);
             {
                 // Closing the inner batch must not commit; its write waits for the outer one, so
                 // three keys arrive in 1 commit.
                 auto inner = s.batch();
                 s.setInt("12", 1);
             }
             s.setInt("LevelNumber", 10);
         },
         1, 3},
        {"erase from every one of 306 buttons",
         [&](SettingsStore& s) {
             unlockAll(s);
             for (int i = 0; i < 306; ++i)
                 s.deleteAll();
         },
         2, 0},
        {"erase inside a batch with writes after it",
         [](SettingsStore& s) {
             s.setInt("5", 1);
             auto batch = s.batch();
             // The erase also covers key 5, committed before the batch, while the write after it
             // survives: 2 commits and one key left.
             s.deleteAll();
             s.setInt("Level 1", 1);
         },
         2, 1},
        {"a value the file already holds",
         [](SettingsStore& s) { s.setInt("LevelNumber", 0), s.setInt("LevelNumber", 0); }, 1, 1},
    };
    for (auto& c : cases) {
        ScratchDir dir;
        SettingsStore s(dir.store());
        c.run(s);
        EXPECT_EQ(s.commits(), c.commits) << c.action;
        EXPECT_EQ(readStore(dir.store()).size(), c.keysAfter) << c.action;
    }
}

// Another program holds the write lock: the game must neither stall nor forget.
struct LockHolder {
    sqlite3* db = nullptr;
    explicit LockHolder(const std::string& path) {
        sqlite3_open(path.c_str(), &db);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
        // block nobody.
        execOrFail(db, "BEGIN IMMEDIATE");
    }
    // May run twice, by hand and again from the destructor: db is null the second time, and
    // sqlite3_close accepts null.
    void release() {
        if (db) execOrFail(db, "COMMIT");
        sqlite3_close(db);
        db = nullptr;
    }
    ~LockHolder() { release(); }
};

TEST(SettingsStore, AWriteTheFileRefusesIsKeptAndSavedWithTheNextOne) {
    ScratchDir dir;
    std::vector<std::string> said;
    SettingsStore s(dir.store(), collecting(said));
    // Saved before the lock is taken, so the file has an old value to compare with while newer
    // ones wait in memory.
    s.setInt("Stars", 3);
    LockHolder other(dir.store());
    s.setInt("12", 1);
    s.setInt("Stars", 2);
    EXPECT_EQ(s.getInt("12"), 1) << "the game goes on as if it was saved";
    EXPECT_EQ(s.getInt("Stars"), 2);
    EXPECT_TRUE(s.unsavedChanges());
    EXPECT_NE(s.writeProblem().find("in use"), std::string::npos) << s.writeProblem();
    ASSERT_EQ(said.size(), 1u) << "told once, not once per write";
    EXPECT_NE(said[0].find("could not save"), std::string::npos) << said[0];
    other.release();
    // Releasing the lock saves nothing by itself; the file keeps the old value until the next
    // write carries the waiting ones along.
    EXPECT_EQ(readStore(dir.store()), (Values{{"Stars", 3}}));
    s.setInt("AdOnNext", 1);
    EXPECT_FALSE(s.unsavedChanges());
    EXPECT_EQ(readStore(dir.store()), (Values{{"12", 1}, {"AdOnNext", 1}, {"Stars", 2}}));
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[1].find("saving works again"), std::string::npos) << said[1];
}

TEST(SettingsStore, WritesStillUnsavedAtCloseAreSavedThen) {
    ScratchDir dir;
    {
        SettingsStore s(dir.store(), StoreOptions{0, [](const std::string&) {}});
        // Declared after the store, so it is destroyed first: the lock is gone by the time the
        // store closes and makes its last attempt to save.
        LockHolder other(dir.store());
        s.setInt("3", 1);
        // The waiting changes must keep their order: the erase drops key 3 but not key 4, which is
        // written after it.
        s.deleteAll();
        s.setInt("4", 1);
        EXPECT_TRUE(s.unsavedChanges());
    }
    EXPECT_EQ(readStore(dir.store()), (Values{{"4", 1}}));
}

TEST(SettingsStore, TheLogIsCopiedBackWhileTheGameRuns) {
    ScratchDir dir;
    SettingsStore s(dir.store());
    // Bursts, as a game writes: the log starts over once the checkpointer has caught up.
    for (int i = 0; i < 3000; ++i) {
        s.setInt(std::to_string(i % 300), i);
        // Ten bursts of 300 commits, each followed by a pause in which the log can be copied back
        // and reused.
        if (i % 300 == 299) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    std::error_code ec;
    // With an error code, file_size returns the largest possible value on failure, so a missing
    // log fails the size check as well.
    auto wal = fs::file_size(dir.store() + "-wal", ec);
    // One page per commit without checkpoints: 12 MB.
    EXPECT_LT(wal, 6u << 20) << "the log keeps growing";
    // Key 299 is last written at i = 2999, so the newest value must be readable whether it sits in
    // the log or in the main file.
    EXPECT_EQ(readStore(dir.store()).at("299"), 2999);
}

} // namespace
} // namespace pf::test
