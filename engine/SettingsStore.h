#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace pf {

class StoreCheckpointer;

struct StoreOptions {
    /// How long opening waits for another program that holds the file locked.
    int openWaitMs = 3000;
    /// Where problems are told (once per start-up notice, once per run of failed writes); standard
    /// error when empty.
    std::function<void(const std::string&)> warn;
};

/// The persistent integer store: a key never written reads 0, every write is committed at once,
/// deleteAll empties it. Backed by SQLite in WAL mode; ":memory:" gives a store that lives only as long
/// as the game. Every value is read into memory when the store opens, so reads never touch the file.
///
/// Opening never fails. A file that SQLite reports as not a database or as damaged is moved aside to
/// `<path>.corrupt-<n>` and a fresh store is started. Anything else that stops the file from being used
/// (a read-only folder, a full disk, another program holding it locked, a file of another program)
/// leaves the file as it is: the game then runs on a copy in memory of what could be read, and
/// `notice()` says so.
///
/// A write that cannot reach the file (disk full, locked) is kept in memory, told once through the
/// warning sink and `unsavedChanges()`, and written with the next write that succeeds; the game goes on
/// as if it had been saved.
class SettingsStore {
  public:
    explicit SettingsStore(const std::string& path, StoreOptions options = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    [[nodiscard]] int getInt(const std::string& key) const;
    [[nodiscard]] bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, int value);
    void deleteKey(const std::string& key);
    void deleteAll();

    /// Writes made while a Batch lives reach the file together, in one transaction, when the last
    /// Batch ends: a kill part-way leaves none of them or all of them.
    class Batch {
      public:
        explicit Batch(SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        SettingsStore& store_;
    };
    [[nodiscard]] Batch batch() { return Batch(*this); }

    [[nodiscard]] const std::string& path() const { return path_; }
    /// Empty unless opening had to move a damaged file aside or fall back to memory; names the file and
    /// what became of it.
    [[nodiscard]] const std::string& notice() const { return notice_; }
    /// False when the values live only in memory (":memory:", or the file could not be used).
    [[nodiscard]] bool persistent() const { return db_ != nullptr; }
    /// True while some write is only in memory because the file refused it.
    [[nodiscard]] bool unsavedChanges() const { return failing_; }
    /// Why the last write did not reach the file; empty once a write succeeds again.
    [[nodiscard]] const std::string& writeProblem() const { return writeProblem_; }
    /// Transactions that reached the file since opening.
    [[nodiscard]] uint64_t commits() const { return commits_; }

  private:
    enum class Trouble { None, Damaged, Busy, ReadOnly, Full, Foreign, Other };
    struct Attempt {
        Trouble trouble = Trouble::None;
        std::string why;
    };

    void open();
    Attempt tryOpen(bool creating);
    Attempt classify(int rc, const std::string& what) const;
    bool moveAside(std::string& aside, std::string& why);
    /// Reads what it can without writing; `withoutLocks` also reads a file no one can lock (a
    /// read-only folder), which is safe only when no other program can be writing it.
    void readCopy(bool withoutLocks);
    bool readRows(sqlite3* db);
    void closeDb();
    void say(const std::string& message) const;
    void flush();
    bool writePending();

    std::string path_;
    StoreOptions options_;
    std::string notice_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<StoreCheckpointer> checkpointer_;
    struct Statements {
        sqlite3_stmt* begin = nullptr;
        sqlite3_stmt* commit = nullptr;
        sqlite3_stmt* rollback = nullptr;
        sqlite3_stmt* upsert = nullptr;
        sqlite3_stmt* remove = nullptr;
        sqlite3_stmt* removeAll = nullptr;
    } st_;

    std::unordered_map<std::string, int> values_;
    // Writes not yet in the file: a value, or nullopt for a deleted key; eraseAll_ comes before them.
    std::map<std::string, std::optional<int>> pending_;
    bool eraseAll_ = false;
    int batchDepth_ = 0;
    bool failing_ = false;
    std::string writeProblem_;
    uint64_t commits_ = 0;
    int unreadable_ = 0; // rows whose value is no whole number
};

} // namespace pf
