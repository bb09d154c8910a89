#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace pf {

/// Copies the settings store's write-ahead log back into the database file on a thread of its own,
/// through a connection of its own, so that the syncs this takes never fall inside a frame. The game's
/// connection only appends to the log; it tells this one how long the log has grown.
class StoreCheckpointer {
  public:
    /// Starts the thread; checkpoints begin once the log holds `framesPerCheckpoint` pages.
    StoreCheckpointer(std::string path, int framesPerCheckpoint);
    /// Stops the thread and closes its connection (a checkpoint under way is finished first).
    ~StoreCheckpointer();
    StoreCheckpointer(const StoreCheckpointer&) = delete;
    StoreCheckpointer& operator=(const StoreCheckpointer&) = delete;

    /// Installs the hook on the game's connection that reports the log's length after each commit.
    void watch(sqlite3* db);
    /// Checkpoints done so far (tests).
    [[nodiscard]] int checkpoints() const;

  private:
    void run();
    void logGrew(int frames);

    std::string path_;
    int framesPerCheckpoint_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stop_ = false;
    int checkpoints_ = 0;
    std::thread thread_;
};

} // namespace pf
