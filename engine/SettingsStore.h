#pragma once
#include <string>

struct sqlite3;

namespace pf {

/// The persistent integer store: a key never written reads 0, every write is committed at once,
/// deleteAll empties it. Backed by SQLite; ":memory:" gives a store that lives only as long as the game.
class SettingsStore {
public:
    /// Opens (or creates) the store. A file that cannot be read as a store is moved aside to
    /// `<path>.corrupt-<n>` and a fresh store is started; `notice()` then says so, naming both paths.
    explicit SettingsStore(const std::string& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    [[nodiscard]] int getInt(const std::string& key) const;
    [[nodiscard]] bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, int value);
    void deleteKey(const std::string& key);
    void deleteAll();
    [[nodiscard]] const std::string& path() const { return path_; }
    /// Empty unless opening had to move a damaged file aside.
    [[nodiscard]] const std::string& notice() const { return notice_; }

private:
    bool open();
    void close();
    void exec(const char* sql);

    std::string path_;
    std::string notice_;
    sqlite3* db_ = nullptr;
};

} // namespace pf
