#pragma once
// Helpers for the saved-settings suites: private folders, stores written and read behind the game's
// back, and the files and handles a case leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <sqlite3.h>
#include <unistd.h>

namespace pf::test {

namespace fs = std::filesystem;

/// A fresh folder of its own, removed with everything in it.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "pinfall-store-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    [[nodiscard]] std::string store() const { return (path / "settings.db").string(); }
};

using Values = std::map<std::string, int>;

inline void execOrFail(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (err ? err : "?");
        sqlite3_free(err);
    }
}

/// A store as an earlier version of the game left it: `rowidTable` gives the table with a separate
/// index of its keys.
inline void writeStore(const std::string& path, const Values& values, bool rowidTable = false) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    execOrFail(db,
               std::string("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)") +
                   (rowidTable ? "" : " WITHOUT ROWID"));
    execOrFail(db, "BEGIN");
    for (auto& [k, v] : values) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO settings VALUES (?1, ?2)", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, v);
        sqlite3_step(s);
        sqlite3_finalize(s);
    }
    execOrFail(db, "COMMIT");
    sqlite3_close(db);
}

/// What another program reading the file now finds.
inline Values readStore(const std::string& path) {
    Values out;
    sqlite3* db = nullptr;
    // Read and write, as the game opens it: after a kill, a write-ahead log left behind is taken back
    // into the file first, which a read-only connection refuses ("attempt to write a readonly database").
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                out[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int(s, 1);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

/// "ok" for a sound file, otherwise SQLite's first complaint.
inline std::string checkOf(const std::string& path, const char* pragma = "integrity_check") {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Read and write, as the game opens it: after a kill, a write-ahead log left behind is taken back
    // into the file first, which a read-only connection refuses ("attempt to write a readonly database").
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, (std::string("PRAGMA ") + pragma).c_str(), -1, &s, nullptr) == SQLITE_OK) {
            int rc = sqlite3_step(s);
            result = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                                      : sqlite3_errmsg(db);
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return result;
}

inline std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

/// Names in a folder, with a mark for what each is.
inline std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) {
        auto st = e.symlink_status(ec);
        names.insert(e.path().filename().string() + (fs::is_directory(st) ? "/"
                                                     : fs::is_symlink(st) ? "@"
                                                                          : ""));
    }
    return names;
}

inline size_t openHandles() {
    size_t n = 0;
    for (auto& e : fs::directory_iterator("/proc/self/fd"))
        (void)e, ++n;
    return n;
}

} // namespace pf::test
