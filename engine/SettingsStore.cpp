#include "engine/SettingsStore.h"

#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>
#include <sqlite3.h>

namespace pf {

namespace {

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(fmt::format("settings store: {}", sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void bind(int i, const std::string& s) { sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT); }
    void bind(int i, int v) { sqlite3_bind_int(stmt_, i, v); }
    int step() { return sqlite3_step(stmt_); }
    int column(int i) { return sqlite3_column_int(stmt_, i); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace

SettingsStore::SettingsStore(const std::string& path) : path_(path) {
    if (open()) return;
    close();
    // The file is there but is no store we can use: keep it for the player, start afresh beside it.
    namespace fs = std::filesystem;
    std::string aside;
    for (int n = 1;; ++n) {
        aside = fmt::format("{}.corrupt-{}", path_, n);
        if (!fs::exists(aside)) break;
    }
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) throw std::runtime_error(fmt::format("settings store {} is unreadable and could not be moved to {}: {}", path_, aside, ec.message()));
    notice_ = fmt::format("settings store {} was unreadable; it was moved to {} and a fresh store was started", path_, aside);
    if (!open()) throw std::runtime_error(fmt::format("cannot create settings store {}", path_));
}

SettingsStore::~SettingsStore() { close(); }

bool SettingsStore::open() {
    if (path_ != ":memory:") {
        auto dir = std::filesystem::path(path_).parent_path();
        if (!dir.empty()) std::filesystem::create_directories(dir);
    }
    if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db_, 2000);
    // A damaged or foreign file fails one of these.
    if (sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) return false;
    sqlite3_stmt* probe = nullptr;
    ok = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings LIMIT 1", -1, &probe, nullptr) == SQLITE_OK;
    if (ok) ok = sqlite3_step(probe) != SQLITE_ERROR;
    sqlite3_finalize(probe);
    return ok;
}

void SettingsStore::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

int SettingsStore::getInt(const std::string& key) const {
    Statement s(db_, "SELECT value FROM settings WHERE key = ?1");
    s.bind(1, key);
    return s.step() == SQLITE_ROW ? s.column(0) : 0;
}

bool SettingsStore::hasKey(const std::string& key) const {
    Statement s(db_, "SELECT 1 FROM settings WHERE key = ?1");
    s.bind(1, key);
    return s.step() == SQLITE_ROW;
}

void SettingsStore::setInt(const std::string& key, int value) {
    // Autocommit: each write is durable when this returns.
    Statement s(db_, "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    s.bind(1, key);
    s.bind(2, value);
    if (s.step() != SQLITE_DONE) throw std::runtime_error(fmt::format("settings store {}: cannot write {}: {}", path_, key, sqlite3_errmsg(db_)));
}

void SettingsStore::deleteKey(const std::string& key) {
    Statement s(db_, "DELETE FROM settings WHERE key = ?1");
    s.bind(1, key);
    s.step();
}

void SettingsStore::deleteAll() { exec("DELETE FROM settings"); }

void SettingsStore::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error(fmt::format("settings store {}: {}", path_, msg));
    }
}

} // namespace pf
