/*
 * Keeps integers by key in a map and mirrors each change into one SQLite table. The constructor
 * opens the file, sorts what can go wrong into kinds of trouble and loads the rows; from then on
 * reads are answered from the map alone. A change goes into the map first, then into a queue that
 * flush writes as one transaction, at once or when the outermost Batch ends. A failed write leaves
 * the queue as it was, so the next change or the destructor tries again. A null database handle
 * means memory only: the map still works and nothing is queued. The class takes no lock of its
 * own, so callers must use it from one thread at a time.
 */
#include "engine/SettingsStore.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/StoreCheckpointer.h"

namespace pf {

namespace fs = std::filesystem;

namespace {

// Pages in the write-ahead log before the checkpointer copies them back (about 1 MB).
constexpr int kFramesPerCheckpoint = 256;
// Once the game runs, a write that finds the file locked does not wait: it stays in memory and goes with
// the next write, so a frame never stalls on another program.
constexpr int kWriteWaitMs = 0;
// The destructor is the last chance to save, so there a wait of up to a second for a lock is
// accepted.
constexpr int kCloseWaitMs = 1000;

// The order matters: open picks these by index and treats the last one, the rollback journal,
// differently.
const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// One step of a cached statement, ready for the next use.
int run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    // Without the reset the statement would stay active and could not be bound again. The code
    // from the step is the one returned, so the result of the reset can be dropped.
    sqlite3_reset(s);
    return rc;
}

// Checks with the effective user and group, the ones that count when a file is opened. A path that
// does not exist counts as not writable.
bool writable(const fs::path& p) {
    return ::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) == 0;
}

// In a URI, SQLite decodes %XX and ends the path at ? or #, so those bytes are escaped along with
// spaces, control bytes and non-ASCII ones. "/a b#1" becomes "file:/a%20b%231?immutable=1".
std::string uriOf(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e)
            uri += fmt::format("%{:02X}", c);
        else
            uri += static_cast<char>(c);
    }
    // Tells SQLite that the file cannot change, so it takes no locks and ignores any log beside
    // it.
    return uri + "?immutable=1";
}

const char* kindOf(const fs::file_status& s) {
    switch (s.type()) {
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::fifo:
        return "a pipe";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    default:
        return "not a regular file";
    }
}

} // namespace

SettingsStore::Batch::Batch(SettingsStore& store) : store_(store) {
    ++store_.batchDepth_;
}

// With two nested batches the inner one takes the depth from 2 to 1 and writes nothing; the outer
// one takes it to 0 and flushes. The store is held by reference and must outlive its batches.
SettingsStore::Batch::~Batch() {
    if (--store_.batchDepth_ == 0) store_.flush();
}

SettingsStore::SettingsStore(const std::string& path, StoreOptions options)
    : path_(path), options_(std::move(options)) {
    open();
    // A notice can also follow a successful open, when some saved values were not whole numbers.
    if (!notice_.empty()) say(notice_);
}

// By now failing_ is usually set already, and flush reports only the first failure of a run, so
// the final loss is told here.
SettingsStore::~SettingsStore() {
    if (db_ && (eraseAll_ || !pending_.empty())) {
        sqlite3_busy_timeout(db_, kCloseWaitMs);
        flush();
        if (failing_)
            say(fmt::format("settings store {}: the last changes could not be saved ({})", path_,
                            writeProblem_));
    }
    closeDb();
}

void SettingsStore::say(const std::string& message) const {
    if (options_.warn)
        options_.warn(message);
    else
        std::fprintf(stderr, "warning: %s\n", message.c_str());
}

void SettingsStore::open() {
    if (path_ == ":memory:") return;
    std::error_code ec;
    const std::string inMemory = "; progress of this run is kept in memory only";

    // Looks at the link itself: by its target alone, a dangling link would pass for a missing
    // file, and the code below would go on to create one.
    fs::file_status st = fs::symlink_status(path_, ec);
    if (fs::is_symlink(st)) {
        st = fs::status(path_, ec);
        if (!fs::exists(st)) {
            notice_ =
                fmt::format("settings store {} is a link to a file that does not exist{}", path_, inMemory);
            return;
        }
    }
    const bool exists = fs::exists(st);
    if (exists && !fs::is_regular_file(st)) {
        notice_ = fmt::format("settings store {} is {}, not a store; it was left as it is{}", path_,
                              kindOf(st), inMemory);
        return;
    }
    fs::path dir = fs::path(path_).parent_path();
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) {
            notice_ = fmt::format("settings store {}: its folder cannot be made ({}){}", path_, ec.message(),
                                  inMemory);
            return;
        }
    }
    // The folder has to be writable too, because SQLite makes its log and journal beside the file.
    // A bare file name has no parent path and stands for the current folder.
    if (!writable(dir.empty() ? fs::path(".") : dir) || (exists && !writable(path_))) {
        // Has to come before the notice, which looks at values_ to tell whether anything was read.
        readCopy(true);
        notice_ = fmt::format("settings store {} cannot be written ({} read-only){}{}", path_,
                              exists && !writable(path_) ? "the file is" : "its folder is", inMemory,
                              values_.empty() ? "" : "; the saved progress was read");
        return;
    }

    // Companions that were already there are the player's (a journal to roll back, say); only what this
    // start made is taken away again when the file cannot be used.
    std::vector<std::string> madeHere;
    // Lists the paths that do not exist yet, so it must run before each tryOpen. For an existing
    // file with no companions that is the -wal and -shm names; for a new one it is the file itself
    // and all three companions.
    auto remember = [&] {
        madeHere.clear();
        const bool fileMadeHere = !fs::exists(path_, ec);
        for (std::string f : {std::string(), std::string(kCompanions[0]), std::string(kCompanions[1]),
                              std::string(kCompanions[2])})
            // A journal beside a file that was there may be what rolls that file back: never taken away.
            if (!fs::exists(path_ + f, ec) && (fileMadeHere || f != kCompanions[2])) madeHere.push_back(path_ + f);
    };
    // Run only after closeDb, when the connection no longer uses these files. Removing a name that
    // never came into being is no error.
    auto removeMade = [&] {
        for (auto& f : madeHere)
            fs::remove(f, ec);
    };

    remember();
    Attempt a = tryOpen(!exists);
    if (a.trouble == Trouble::None) return;
    // A failed attempt can leave an open handle and some prepared statements. Closing also sets
    // db_ to null, which is what turns the store into a memory-only one.
    closeDb();

    if (a.trouble == Trouble::Damaged) {
        std::string aside, why;
        if (!moveAside(aside, why)) {
            notice_ = fmt::format("settings store {} is damaged ({}) and could not be moved aside ({}){}",
                                  path_, a.why, why, inMemory);
            return;
        }
        // The damaged file has left this path, so the list is taken again and now includes the
        // main file.
        remember();
        Attempt fresh = tryOpen(true);
        if (fresh.trouble == Trouble::None) {
            notice_ = fmt::format(
                "settings store {} was damaged ({}); it was moved to {} and a fresh store was started", path_,
                a.why, aside);
            return;
        }
        closeDb();
        removeMade();
        notice_ = fmt::format("settings store {} was damaged ({}) and was moved to {}; a fresh store {}{}",
                              path_, a.why, aside, fresh.why, inMemory);
        return;
    }

    removeMade();
    // Rows of a foreign database are not ours to read. Reading without locks is allowed only for a
    // read-only file: a busy one may be changing at this moment.
    if (a.trouble != Trouble::Foreign) readCopy(a.trouble == Trouble::ReadOnly);
    notice_ = fmt::format("settings store {} {}; it was left as it is{}{}", path_, a.why, inMemory,
                          values_.empty() ? "" : "; the saved progress was read");
}

SettingsStore::Attempt SettingsStore::classify(int rc, const std::string& what) const {
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // The low byte is the primary code, the higher bits give detail: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return {Trouble::Damaged, "not a database"};
    case SQLITE_CORRUPT:
        return {Trouble::Damaged, msg};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {Trouble::Busy, "is in use by another program"};
    case SQLITE_FULL:
        return {Trouble::Full, "cannot be written: the disk is full"};
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return {Trouble::ReadOnly, fmt::format("{} ({})", what, msg)};
    default:
        return {Trouble::Other, fmt::format("{} ({})", what, msg)};
    }
}

// The checks for damage and for a foreign table come before the journal mode change and CREATE
// TABLE, so a rejected file is not converted first. On failure the handle and statements stay for
// closeDb to release.
SettingsStore::Attempt SettingsStore::tryOpen(bool creating) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (creating ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return classify(rc, "cannot be opened");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.openWaitMs);

    // Every statement below is the first to read or change the file in its own way; each reports
    // damage, a lock or a full disk in its own words.
    auto query = [&](const char* sql, auto&& row) -> int {
        sqlite3_stmt* s = nullptr;
        int r = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        if (r == SQLITE_OK)
            while ((r = sqlite3_step(s)) == SQLITE_ROW)
                row(s);
        // Reached after a failed prepare as well; finalizing a null statement does nothing.
        sqlite3_finalize(s);
        return r == SQLITE_DONE ? SQLITE_OK : r;
    };
    auto text = [](sqlite3_stmt* s, int i) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        return std::string(t ? t : "");
    };

    // The whole check, not the quick one: it also finds indexes that no longer match their table,
    // which would read keys as never written.
    std::string problem;
    int lines = 0;
    // A sound file gives exactly one row, "ok". Otherwise each row is a problem, and the first is
    // kept for the message.
    rc = query("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        if (lines++ == 0) problem = text(s, 0);
    });
    if (rc != SQLITE_OK) return classify(rc, "cannot be read");
    if (lines != 1 || problem != "ok") return {Trouble::Damaged, "its integrity check says: " + problem};

    // A file without tables sets neither flag and is accepted as a new store. Other tables beside
    // a settings table are tolerated; other tables alone mark the file as foreign.
    bool hasSettings = false, others = false;
    rc = query("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
               [&](sqlite3_stmt* s) { (text(s, 0) == "settings" ? hasSettings : others) = true; });
    if (rc != SQLITE_OK) return classify(rc, "cannot be read");
    if (hasSettings) {
        bool key = false, value = false;
        rc = query("PRAGMA table_info(settings)", [&](sqlite3_stmt* s) {
            key |= text(s, 1) == "key";
            value |= text(s, 1) == "value";
        });
        if (rc != SQLITE_OK) return classify(rc, "cannot be read");
        if (!key || !value) return {Trouble::Foreign, "holds a settings table of another kind"};
    } else if (others) {
        return {Trouble::Foreign, "is a database of another program"};
    }

    std::string mode;
    // SQLite answers with the mode now in force, which may not be WAL even when no error is
    // reported, so it is kept for the test below.
    rc = query("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = text(s, 0); });
    if (rc != SQLITE_OK) return classify(rc, "cannot be opened for writing");
    // Commits reach the log without a sync: a killed game loses nothing; only a power cut may take the
    // last moments back.
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (!hasSettings) {
        rc = sqlite3_exec(
            db_,
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID",
            nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return classify(rc, "cannot be made");
    }

    // An earlier attempt on a damaged file may have loaded some rows, which must not leak into the
    // fresh store.
    values_.clear();
    unreadable_ = 0;
    if (!readRows(db_)) return classify(sqlite3_errcode(db_), "cannot be read");

    auto prepare = [&](const char* sql, sqlite3_stmt*& s) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    };
    // This also tests the table's shape: ON CONFLICT(key) does not compile unless key is unique,
    // so a table with the right column names but no such constraint is refused here.
    if (prepare("BEGIN IMMEDIATE", st_.begin) || prepare("COMMIT", st_.commit) ||
        prepare("ROLLBACK", st_.rollback) ||
        prepare("INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                "excluded.value",
                st_.upsert) ||
        prepare("DELETE FROM settings WHERE key = ?1", st_.remove) ||
        prepare("DELETE FROM settings", st_.removeAll))
        return {Trouble::Foreign,
                fmt::format("holds a settings table of another kind ({})", sqlite3_errmsg(db_))};

    sqlite3_busy_timeout(db_, kWriteWaitMs);
    // The checkpointer is driven by commits to the write-ahead log, so in any other journal mode
    // there is nothing for it to do.
    if (mode == "wal") {
        checkpointer_ = std::make_unique<StoreCheckpointer>(path_, kFramesPerCheckpoint);
        checkpointer_->watch(db_);
    }
    if (unreadable_ > 0)
        notice_ =
            fmt::format("settings store {}: {} saved {} and read{} as 0", path_, unreadable_,
                        unreadable_ == 1 ? "value is not a whole number" : "values are not whole numbers",
                        unreadable_ == 1 ? "s" : "");
    return {};
}

// Adds to values_ without clearing it, and rows read before an error stay there. True means that
// the last row was reached.
bool SettingsStore::readRows(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &s, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        sqlite3_int64 v = sqlite3_column_int64(s, 1);
        // 2147483648 is one above INT_MAX and 1.5 is no integer: both are counted and load as 0,
        // yet hasKey still finds their keys.
        bool whole = sqlite3_column_type(s, 1) == SQLITE_INTEGER && v >= INT_MIN && v <= INT_MAX;
        if (!whole) ++unreadable_;
        values_[key] = whole ? static_cast<int>(v) : 0;
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

void SettingsStore::readCopy(bool withoutLocks) {
    std::error_code ec;
    if (!fs::is_regular_file(path_, ec)) return;
    auto tryRead = [&](const std::string& name, int flags) {
        sqlite3* ro = nullptr;
        bool ok = sqlite3_open_v2(name.c_str(), &ro, flags, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(ro, 100);
            ok = readRows(ro);
        }
        // SQLite usually hands out a handle even when opening fails, so it is closed either way;
        // closing null does nothing.
        sqlite3_close(ro);
        return ok;
    };
    if (tryRead(path_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) || !withoutLocks) return;
    // Without a log or journal beside it the file holds everything; reading it as unchanging needs no
    // lock and no companion files, which a read-only folder cannot have.
    for (const char* c : kCompanions)
        if (c != std::string("-shm") && fs::exists(path_ + c, ec)) return;
    tryRead(uriOf(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
}

bool SettingsStore::moveAside(std::string& aside, std::string& why) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        aside = fmt::format("{}.corrupt-{}", path_, n);
        // The link itself is checked, so a dangling link also counts as a taken name and is not
        // overwritten by the rename. If .corrupt-1 is taken, .corrupt-2 is tried.
        if (!fs::exists(fs::symlink_status(aside, ec))) break;
    }
    fs::rename(path_, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // Its log and journal belong to it: left behind, they would be played into the fresh store.
    for (const char* c : kCompanions) {
        if (!fs::exists(path_ + c, ec)) continue;
        // The -shm file is only an index that SQLite rebuilds from the log. The others keep their
        // suffix after the new name, as in .corrupt-1-wal, so SQLite still finds them beside the
        // moved file.
        if (c == std::string("-shm"))
            fs::remove(path_ + c, ec);
        else
            fs::rename(path_ + c, aside + c, ec);
    }
    return true;
}

// The order counts: destroying the checkpointer joins its thread, and the commit hook points at
// it, so no commit may follow. Statements go next, since sqlite3_close refuses while one is left.
// It also works on a half-finished open.
void SettingsStore::closeDb() {
    checkpointer_.reset();
    for (sqlite3_stmt** s :
         {&st_.begin, &st_.commit, &st_.rollback, &st_.upsert, &st_.remove, &st_.removeAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

int SettingsStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool SettingsStore::hasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

// An equal value is skipped only when nothing for that key is waiting. If 5 is still queued after
// a failed write, setting 5 again retries the write.
void SettingsStore::setInt(const std::string& key, int value) {
    auto it = values_.find(key);
    // The file holds it already.
    if (it != values_.end() && it->second == value && !eraseAll_ && !pending_.count(key)) return;
    values_[key] = value;
    if (!db_) return;
    pending_[key] = value;
    flush();
}

void SettingsStore::deleteKey(const std::string& key) {
    if (!values_.count(key) && !pending_.count(key)) return;
    values_.erase(key);
    if (!db_) return;
    // The empty value stands for a delete and replaces any value queued for the key.
    pending_[key] = std::nullopt;
    flush();
}

void SettingsStore::deleteAll() {
    // Already empty: a second erase in the same moment (one per level button) writes nothing.
    if (values_.empty() && pending_.empty() && !eraseAll_) return;
    values_.clear();
    if (!db_) return;
    // The erase makes earlier queued changes pointless; those made later are queued anew and
    // written after it.
    pending_.clear();
    eraseAll_ = true;
    flush();
}

void SettingsStore::flush() {
    if (!db_ || batchDepth_ > 0 || (pending_.empty() && !eraseAll_)) return;
    if (writePending()) {
        pending_.clear();
        eraseAll_ = false;
        ++commits_;
        if (failing_) {
            failing_ = false;
            writeProblem_.clear();
            say(fmt::format("settings store {}: saving works again; nothing was lost", path_));
        }
        return;
    }
    // Only the first failure of a run is reported; the flag is cleared by the next write that
    // succeeds.
    if (!failing_) {
        failing_ = true;
        say(fmt::format(
            "settings store {}: could not save ({}); the game goes on and saves with the next change", path_,
            writeProblem_));
    }
}

// Writes the whole queue or nothing and leaves the queue itself untouched; flush clears it after
// success.
bool SettingsStore::writePending() {
    auto failed = [&](int rc) {
        writeProblem_ = rc == SQLITE_FULL || (rc & 0xff) == SQLITE_FULL ? "the disk is full"
                        : (rc & 0xff) == SQLITE_BUSY ? "the file is in use by another program"
                                                     : sqlite3_errmsg(db_);
        // After some errors, such as a full disk, SQLite may have rolled back by itself, and
        // autocommit is then on again. The error text is copied first because the rollback would
        // replace it.
        if (!sqlite3_get_autocommit(db_)) run(st_.rollback);
        return false;
    };
    // BEGIN IMMEDIATE takes the write lock up front, so a locked file shows here, before any row
    // is changed.
    if (int rc = run(st_.begin); rc != SQLITE_DONE) return failed(rc);
    // Must precede the queued changes: deleteAll and then setInt("a", 3) in one batch has to leave
    // a = 3 in the file, not an empty table.
    if (eraseAll_)
        if (int rc = run(st_.removeAll); rc != SQLITE_DONE) return failed(rc);
    for (auto& [key, value] : pending_) {
        sqlite3_stmt* s = value ? st_.upsert : st_.remove;
        // SQLITE_STATIC means SQLite does not copy the key. It stays valid in pending_ during the
        // step, and the bindings are cleared right after, so no statement keeps a pointer into the
        // queue.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) sqlite3_bind_int(s, 2, *value);
        int rc = run(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE) return failed(rc);
    }
    if (int rc = run(st_.commit); rc != SQLITE_DONE) return failed(rc);
    return true;
}

} // namespace pf
