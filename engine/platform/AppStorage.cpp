/*
 * Picks the data folder on first use and keeps that choice for the object's lifetime. The file
 * helpers report trouble through return values instead of throwing.
 */
#include "engine/platform/AppStorage.h"

#include <cstdint>
#include <filesystem>
#include <unistd.h>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace pf {

// Strips trailing slashes but keeps a lone root: "/data//" becomes "/data", while "/" stays.
AppStorage::AppStorage(std::string dataDir) : configured_(std::move(dataDir)) {
    while (configured_.size() > 1 && configured_.back() == '/') configured_.pop_back();
}

AppStorage::~AppStorage() {
    // Only the private folder is removed; a configured one is left alone.
    if (!temporary_) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

const std::string& AppStorage::persistentDataPath() {
    if (path_.empty()) {
        if (!configured_.empty()) {
            path_ = configured_;
        } else {
            // Unique among the games of this process (the address) and among processes (the pid).
            std::error_code ec;
            fs::path tmp = fs::temp_directory_path(ec);
            if (ec) tmp = "/tmp";
            path_ = (tmp / fmt::format("pinfall-{}-{:x}", getpid(), reinterpret_cast<uintptr_t>(this))).string();
            temporary_ = true;
        }
    }
    // Runs on every call, so a folder deleted meanwhile is made again; the path is returned even
    // if that fails.
    std::error_code ec;
    fs::create_directories(path_, ec);
    return path_;
}

bool AppStorage::fileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool AppStorage::deleteFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

} // namespace pf
