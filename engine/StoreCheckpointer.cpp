#include "engine/StoreCheckpointer.h"

#include <sqlite3.h>

namespace pf {

StoreCheckpointer::StoreCheckpointer(std::string path, int framesPerCheckpoint)
    : path_(std::move(path)), framesPerCheckpoint_(framesPerCheckpoint), thread_([this] { run(); }) {}

StoreCheckpointer::~StoreCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreCheckpointer::watch(sqlite3* db) {
    // Replaces SQLite's own automatic checkpoint, which would run on the committing (frame) thread.
    sqlite3_wal_hook(
        db,
        [](void* self, sqlite3*, const char*, int frames) {
            static_cast<StoreCheckpointer*>(self)->logGrew(frames);
            return SQLITE_OK;
        },
        this);
}

int StoreCheckpointer::checkpoints() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

void StoreCheckpointer::logGrew(int frames) {
    if (frames < framesPerCheckpoint_) return;
    {
        std::lock_guard lock(mutex_);
        due_ = true;
    }
    wake_.notify_one();
}

void StoreCheckpointer::run() {
    sqlite3* db = nullptr;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return due_ || stop_; });
            if (stop_) break;
            due_ = false;
        }
        if (!db) {
            if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
                SQLITE_OK) {
                sqlite3_close(db);
                db = nullptr;
                continue; // the next commit asks again
            }
            sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        }
        // Passive: never waits for, nor blocks, the game's writes; what it cannot copy now waits for
        // the next round.
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
            SQLITE_OK) {
            std::lock_guard lock(mutex_);
            ++checkpoints_;
        }
    }
    sqlite3_close(db);
}

} // namespace pf
