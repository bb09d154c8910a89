// What the saved settings do with every kind of file a player's data folder can hold: only damage is
// moved aside; anything else is left as it is and the game starts anyway, on a copy in memory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <functional>
#include <memory>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/SettingsStore.h"
#include "tests/engine/StoreFiles.h"

namespace pf::test {
namespace {

using Keeper = std::shared_ptr<void>;

// What a case expects once the store has opened, which decides how the files are judged
// afterwards. Fresh and Opened keep the file in use and write to it. MovedAside keeps the damaged
// bytes under a new name and starts an empty store. InMemory leaves the folder exactly as it was
// and keeps the writes only while the store lives.
enum class Outcome { Fresh, Opened, MovedAside, InMemory };

// Where the data folder lies. A full disk needs a file system of its own, and so does a read-only
// folder when the test runs as root.
enum class Place { Disk, ReadOnlyFolder, FullDisk };

// One row of the table below: how to prepare the folder, and what the store must then do with it.
struct FileCase {
    const char* name;
    Place place;
    // Prepares the file at the store path. Whatever it returns is held while the store is open,
    // which lets a case keep a lock on the file.
    std::function<Keeper(const fs::path& dir, const std::string& store)> make;
    Outcome outcome;
    Values reads;     ///< what the store must read at open
    const char* says; ///< part of the start-up notice; "" for none
};

// The test library finds this by the type of its argument and prints the case by name instead of
// as raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

const Values kProgress = {{"1", 1}, {"2", 1}, {"Stars", 3}, {"LevelNumber", 2}};

// Enough rows to make the file span several pages, so that cutting it in half loses content.
Values manyKeys() {
    Values v;
    for (int i = 0; i < 300; ++i)
        v[fmt::format("level-{:03}", i)] = 1;
    return v;
}

// An index whose entry no longer matches its row: the quick check passes it, a key would read 0.
void breakIndex(const std::string& store) {
    Values v;
    // Only even numbers are used, which leaves L03 free for the changed entry.
    for (int i = 0; i < 20; i += 2)
        v[fmt::format("L{:02}", i)] = 1;
    writeStore(store, v, true);
    std::string bytes = bytesOf(store);
    // The last match is the copy in the index; the row in the table comes earlier in the file.
    auto at = bytes.rfind("L02");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 2] = '3'; // still between L00 and L04, so the tree stays in order
    writeBytes(store, bytes);
    // Makes sure the damage is of the intended kind: missed by the quick check and found only by
    // the full one.
    ASSERT_EQ(checkOf(store, "quick_check"), "ok");
    ASSERT_NE(checkOf(store), "ok");
}

// A transaction under way when the game was killed: its journal is beside the file.
void leaveJournal(const std::string& store) {
    writeStore(store, kProgress, true);
    // The transaction runs on a copy in another folder, so that the store's own folder receives
    // just the two files it needs.
    ScratchDir elsewhere;
    fs::copy_file(store, elsewhere.store());
    sqlite3* db = nullptr;
    sqlite3_open(elsewhere.store().c_str(), &db);
    // Uses a rollback journal, a file beside the database that holds the old content of changed
    // pages.
    execOrFail(db, "PRAGMA journal_mode=DELETE");
    // With room for a single page, SQLite has to write changed pages to the file before the
    // commit. The file then really holds half of a transaction.
    execOrFail(db, "PRAGMA cache_size=1");
    execOrFail(db, "BEGIN");
    // If the store ignored the journal, it would read 99 instead of the saved progress.
    execOrFail(db, "UPDATE settings SET value = 99");
    for (int i = 0; i < 200; ++i)
        execOrFail(db, fmt::format("INSERT INTO settings VALUES ('x{}', 5)", i));
    ASSERT_TRUE(fs::exists(elsewhere.store() + "-journal"));
    // Both files are copied while the transaction is still open, because closing the connection
    // rolls it back and removes the journal. The journal has to carry the store's name, as SQLite
    // finds it by that.
    fs::copy_file(elsewhere.store(), store, fs::copy_options::overwrite_existing);
    fs::copy_file(elsewhere.store() + "-journal", store + "-journal");
    sqlite3_close(db);
}

// Opens a database and runs some statements on it. As a local it is closed before the store opens;
// returned as a Keeper it stays open, and with it any lock its statements took.
struct Connection {
    sqlite3* db = nullptr;
    Connection(const std::string& path, const char* sql) {
        sqlite3_open(path.c_str(), &db);
        execOrFail(db, sql);
    }
    ~Connection() {
        // Fails harmlessly when no transaction is open, as the result is not looked at.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// For cases that leave no connection open. It follows a comma in many rows, so that one expression
// prepares the file and returns the empty Keeper.
Keeper nothing() {
    return nullptr;
}

// The outcome turns on whether the file is damaged. Broken content is moved aside, while a file
// that is sound but foreign, locked or out of reach is left alone and the game plays in memory.
const FileCase kCases[] = {
    {"no_file", Place::Disk, [](auto&, auto&) { return nothing(); }, Outcome::Fresh, {}, ""},
    {"zero_length",
     Place::Disk,
     [](auto&, auto& s) { return writeBytes(s, ""), nothing(); },
     Outcome::Fresh,
     {},
     ""},
    {"earlier_version", Place::Disk, [](auto&, auto& s) { return writeStore(s, kProgress, true), nothing(); },
     Outcome::Opened, kProgress, ""},
    {"values_not_whole_numbers",
     Place::Disk,
     [](auto&, auto& s) {
         writeStore(s, kProgress);
         // Neither value fits: one is text and the other is above 2147483647, the largest int.
         // Both read as 0, the untouched key still reads 1, and the file counts as opened and not
         // as damaged.
         Connection c(s, "UPDATE settings SET value = 'three' WHERE key = 'Stars'; "
                         "UPDATE settings SET value = 99999999999 WHERE key = '2'");
         return nothing();
     },
     Outcome::Opened,
     {{"1", 1}, {"2", 0}, {"Stars", 0}},
     "2 saved values are not whole numbers and read as 0"},
    {"truncated",
     Place::Disk,
     [](auto&, auto& s) {
         writeStore(s, manyKeys());
         std::string b = bytesOf(s);
         // Half the file plus 100 bytes ends inside a page, so the file is cut off in the middle
         // of its data.
         writeBytes(s, b.substr(0, b.size() / 2 + 100));
         return nothing();
     },
     Outcome::MovedAside,
     {},
     "was damaged"},
    {"random_bytes",
     Place::Disk,
     [](auto&, auto& s) {
         std::string b(9000, '\0');
         // A fixed start value gives the same bytes on every run. Only the top 8 bits of each step
         // are used.
         uint32_t x = 12345;
         for (auto& c : b)
             c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
         return writeBytes(s, b), nothing();
     },
     Outcome::MovedAside,
     {},
     "not a database"},
    {"index_out_of_step",
     Place::Disk,
     [](auto&, auto& s) { return breakIndex(s), nothing(); },
     Outcome::MovedAside,
     {},
     "integrity check"},
    {"foreign_schema",
     Place::Disk,
     [](auto&, auto& s) {
         // A valid database without a settings table belongs to someone else, so it must not be
         // moved or written to.
         Connection c(
             s,
             "CREATE TABLE photos (id INTEGER PRIMARY KEY, data BLOB); INSERT INTO photos VALUES (1, x'00')");
         return nothing();
     },
     Outcome::InMemory,
     {},
     "database of another program"},
    {"settings_of_another_kind",
     Place::Disk,
     [](auto&, auto& s) {
         // The table has the right name but other columns. Its row '1' must not be taken for a
         // saved key, which the check tests by asking for that key.
         Connection c(
             s, "CREATE TABLE settings (name TEXT, data BLOB); INSERT INTO settings VALUES ('1', x'01')");
         return nothing();
     },
     Outcome::InMemory,
     {},
     "settings table of another kind"},
    {"folder",
     Place::Disk,
     [](auto&, auto& s) { return fs::create_directory(s), nothing(); },
     Outcome::InMemory,
     {},
     "is a folder"},
    {"pipe",
     Place::Disk,
     [](auto&, auto& s) { return ::mkfifo(s.c_str(), 0600), nothing(); },
     Outcome::InMemory,
     {},
     "is a pipe"},
    {"dangling_link",
     Place::Disk,
     [](auto& d, auto& s) { return fs::create_symlink(d / "gone.db", s), nothing(); },
     Outcome::InMemory,
     {},
     "link to a file that does not exist"},
    {"leftover_journal", Place::Disk, [](auto&, auto& s) { return leaveJournal(s), nothing(); },
     Outcome::Opened, kProgress, ""},
    {"locked_by_another_program",
     Place::Disk,
     [](auto&, auto& s) -> Keeper {
         writeStore(s, kProgress, true);
         // An exclusive lock in this journal mode keeps others from reading as well, so the store
         // starts with no values.
         return std::make_shared<Connection>(s, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE");
     },
     Outcome::InMemory,
     {},
     "in use by another program"},
    {"written_by_another_program", Place::Disk,
     [](auto&, auto& s) -> Keeper {
         writeStore(s, kProgress, true);
         // An open write transaction blocks other writers but not readers. The store reads the
         // committed progress and not the 7, and since it cannot write it works on a copy in
         // memory.
         return std::make_shared<Connection>(
             s, "PRAGMA journal_mode=DELETE; BEGIN; UPDATE settings SET value = 7");
     },
     Outcome::InMemory, kProgress, "in use by another program"},
    {"read_only_folder_no_file",
     Place::ReadOnlyFolder,
     [](auto&, auto&) { return nothing(); },
     Outcome::InMemory,
     {},
     "read-only"},
    {"read_only_folder", Place::ReadOnlyFolder,
     [](auto&, auto& s) { return writeStore(s, kProgress), nothing(); }, Outcome::InMemory, kProgress,
     "read-only"},
    {"read_only_folder_damaged", Place::ReadOnlyFolder,
     [](auto&, auto& s) { return writeBytes(s, std::string(9000, 'x')), nothing(); }, Outcome::InMemory, {},
     "read-only"},
    {"read_only_folder_leftover_journal", Place::ReadOnlyFolder,
     [](auto&, auto& s) { return leaveJournal(s), nothing(); }, Outcome::InMemory, kProgress, "read-only"},
    {"full_disk_no_file",
     Place::FullDisk,
     [](auto&, auto&) { return nothing(); },
     Outcome::InMemory,
     {},
     "disk is full"},
    {"full_disk", Place::FullDisk, [](auto&, auto& s) { return writeStore(s, kProgress), nothing(); },
     Outcome::InMemory, kProgress, "disk is full"},
};

// Opens the store over what the case made and says everything that went wrong. `handles` is the count
// before the case was made; the case's own connections end with `keeper`.
std::vector<std::string> check(const FileCase& c, const fs::path& dir, Keeper keeper, size_t handles) {
    std::vector<std::string> bad;
    // Collects problems instead of failing at once, so that one run tells them all and a child
    // process can print them for its parent.
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok) bad.push_back(what);
    };
    const std::string store = (dir / "settings.db").string();
    // Taken after the case was made and before the store opens, so every later difference is the
    // store's doing.
    const auto before = listing(dir);
    // Folders, pipes and dangling links have no content to compare. Reading the pipe would also
    // block, as nobody writes to it.
    const std::string bytes = fs::is_regular_file(store) ? bytesOf(store) : "";
    std::vector<std::string> said;
    {
        StoreOptions o;
        // Keeps the locked cases short, since the other connection will not let go while the store
        // waits.
        o.openWaitMs = 200;
        o.warn = [&](const std::string& m) { said.push_back(m); };
        SettingsStore s(store, o);
        // A notice has to name the file and be told exactly once; a case without one must stay
        // silent.
        if (*c.says) {
            expect(s.notice().find(c.says) != std::string::npos &&
                       s.notice().find(store) != std::string::npos,
                   "notice: " + s.notice());
            expect(said.size() == 1, fmt::format("told {} times", said.size()));
        } else {
            expect(s.notice().empty() && said.empty(), "unexpected notice: " + s.notice());
        }
        expect(s.persistent() == (c.outcome != Outcome::InMemory),
               "persistent: " + std::to_string(s.persistent()));
        for (auto& [k, v] : c.reads)
            expect(s.getInt(k) == v, fmt::format("\"{}\" reads {}", k, s.getInt(k)));
        // When nothing should be read, a key that many of the prepared files hold must be missing.
        if (c.reads.empty()) expect(!s.hasKey("1"), "read something from a file it should not read");
        // Written in every case, also in memory. The file is searched for it after the store has
        // closed.
        s.setInt("probe", 7);
        expect(s.getInt("probe") == 7, "the game's writes are not kept");
        expect(!s.unsavedChanges(), "a write failed: " + s.writeProblem());
    }
    // The store closed with the scope above, so its working files should be gone. The case's own
    // connection is still open here, because ending it could itself change the folder.
    auto after = listing(dir);
    const bool untouched = bytes.empty() || bytesOf(store) == bytes;
    // Ends the case's connection first, so that the handle count can match the one taken before
    // the case was made.
    keeper.reset();
    expect(openHandles() == handles, "a handle was left open");
    switch (c.outcome) {
    case Outcome::Fresh:
    case Outcome::Opened: {
        auto want = before;
        // Covers the case that began without a file; where the file was already there it changes
        // nothing.
        want.insert("settings.db");
        // A leftover journal is used up when the store opens the file, so it must not be there
        // afterwards.
        want.erase("settings.db-journal");
        expect(after == want, "files left: " + fmt::format("{}", fmt::join(after, " ")));
        Values file = readStore(store);
        expect(file["probe"] == 7, "the file does not hold what was written");
        for (auto& [k, v] : c.reads)
            expect(file.count(k) == 1, "the file lost \"" + k + "\"");
        expect(checkOf(store) == "ok", "the file fails its check: " + checkOf(store));
        break;
    }
    case Outcome::MovedAside: {
        // The damaged file must survive byte for byte under its new name.
        expect(bytesOf(store + ".corrupt-1") == bytes, "the damaged file was not kept as it was");
        // The fresh file holds the one key written here and nothing from the damaged one.
        expect(readStore(store) == Values{{"probe", 7}}, "the fresh store does not hold what was written");
        auto want = before;
        want.insert("settings.db.corrupt-1");
        expect(after == want, "files left: " + fmt::format("{}", fmt::join(after, " ")));
        break;
    }
    // Nothing may be added, removed or changed, not even a working file left behind.
    case Outcome::InMemory:
        expect(after == before, "files changed: " + fmt::format("{}", fmt::join(after, " ")));
        expect(untouched, "the file was changed");
        break;
    }
    return bad;
}

// Runs in a child with a small file system of its own over `dir`, so nothing outlives the case.
bool ownFileSystem(const fs::path& dir, int kb) {
    // The private mark has to come before the mount, or the new file system could spread to the
    // parent's view of the folders. The size limit is what makes the disk easy to fill.
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", dir.c_str(), "tmpfs", 0, fmt::format("size={}k", kb).c_str()) == 0;
}

// Whether mounting is allowed depends on the machine, so it is tried once and the answer kept for
// later calls.
bool canMount() {
    static const bool ok = [] {
        ScratchDir d;
        pid_t pid = ::fork();
        // Tried in a child because leaving the shared mount namespace cannot be confined to one
        // call. _exit skips destructors and exit handlers that belong to the parent.
        if (pid == 0) ::_exit(ownFileSystem(d.path, 64) ? 0 : 1);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return ok;
}

// Writes blocks until the system refuses one. All of it goes into a single file, so a test can
// make room again by removing that.
void fillDisk(const fs::path& dir) {
    int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
    std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

class StoreFile : public ::testing::TestWithParam<FileCase> {};

// Cases that need nothing special run here in the process itself; the others run in a child with
// its own small file system. Both go through the same check.
TEST_P(StoreFile, OnlyDamageIsMovedAsideAndTheGameAlwaysStarts) {
    const FileCase& c = GetParam();
    ScratchDir scratch;
    const fs::path dir = scratch.path / "data";
    fs::create_directory(dir);
    const std::string store = (dir / "settings.db").string();
    const bool root = ::geteuid() == 0;

    if (c.place == Place::Disk || (c.place == Place::ReadOnlyFolder && !root)) {
        const size_t handles = openHandles();
        Keeper keeper = c.make(dir, store);
        // Done after the file was made, as making it needs a writable folder. Without the write
        // permission files can be read but none can be created.
        if (c.place == Place::ReadOnlyFolder)
            fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        for (auto& problem : check(c, dir, std::move(keeper), handles))
            ADD_FAILURE() << c.name << ": " << problem;
        return;
    }
    // Root writes into any folder and only a full file system is full: both need a file system of their own.
    if (!canMount()) GTEST_SKIP() << "this machine does not let the test mount a small file system";
    // The child is forked on the spot and goes on from here with the folder and the case already
    // set up.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child makes the case first and only then fills the disk or turns it read-only, since
    // making it needs to write. Its exit code says where it stopped: 3 no file system, 5 the case
    // was not made, 4 no read-only remount, 1 problems found. Only 0 passes.
    EXPECT_EXIT(
        {
            if (!ownFileSystem(dir, 256)) ::_exit(3);
            const size_t handles = openHandles();
            Keeper keeper = c.make(dir, store);
            if (::testing::Test::HasFailure()) {
                std::fprintf(stderr, "%s: the case could not be made\n", c.name);
                ::_exit(5);
            }
            if (c.place == Place::FullDisk) fillDisk(dir);
            if (c.place == Place::ReadOnlyFolder &&
                ::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                ::_exit(4);
            auto problems = check(c, dir, std::move(keeper), handles);
            for (auto& p : problems)
                std::fprintf(stderr, "%s: %s\n", c.name, p.c_str());
            ::_exit(problems.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StoreFile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows one open store from a disk with room to a full one and back. The loop goes over 50 keys
// and stops at the first write that cannot be saved. Values written after that still read back
// from memory, and the first write after the filler is gone has to bring the file up to date, key
// "2" included.
TEST(StoreFile, ADiskThatFillsUpMidGameLosesNothing) {
    if (!canMount()) GTEST_SKIP() << "this machine does not let the test mount a small file system";
    ScratchDir scratch;
    GTEST_FLAG_SET(death_test_style, "fast");
    // The file is read while the store is still open, so the values must be there without waiting
    // for it to close. However many writes fail, the player may be told exactly twice in the whole
    // run.
    EXPECT_EXIT(
        {
            std::vector<std::string> bad;
            if (!ownFileSystem(scratch.path, 512)) ::_exit(3);
            const std::string store = scratch.store();
            std::vector<std::string> said;
            {
                StoreOptions o;
                o.warn = [&](const std::string& m) { said.push_back(m); };
                SettingsStore s(store, o);
                s.setInt("1", 1);
                fillDisk(scratch.path);
                // Enough writes to need new pages in the log, which the full disk refuses.
                for (int i = 0; i < 400 && !s.unsavedChanges(); ++i)
                    s.setInt(fmt::format("k{}", i % 50), i);
                if (!s.unsavedChanges()) bad.push_back("no write failed on a full disk");
                s.setInt("2", 1);
                if (s.getInt("2") != 1) bad.push_back("a refused write is not kept");
                if (s.writeProblem().find("disk is full") == std::string::npos)
                    bad.push_back("problem: " + s.writeProblem());
                fs::remove(scratch.path / "filler");
                s.setInt("3", 1);
                if (s.unsavedChanges()) bad.push_back("still unsaved with room again: " + s.writeProblem());
                Values v = readStore(store);
                if (v["1"] != 1 || v["2"] != 1 || v["3"] != 1) bad.push_back("a write was lost");
            }
            if (said.size() != 2) bad.push_back(fmt::format("told {} times", said.size()));
            if (checkOf(store) != "ok") bad.push_back("check: " + checkOf(store));
            for (auto& p : bad)
                std::fprintf(stderr, "%s\n", p.c_str());
            ::_exit(bad.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace pf::test
