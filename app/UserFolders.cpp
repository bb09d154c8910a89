/*
 * Finds the folders for saved data and for assets, using SDL's paths with fixed fallbacks, and
 * moves data out of an older nested folder.
 */
#include "app/UserFolders.h"

#include <system_error>

#include <SDL.h>

namespace fs = std::filesystem;

namespace pf {

std::string userDataDir() {
    char* pref = SDL_GetPrefPath(nullptr, "pinfall");
    if (!pref) return ".";
    fs::path dir = pref;
    SDL_free(pref);
    // Earlier builds asked SDL for organisation "pinfall" too, which nests a second folder.
    moveEarlierData(dir / "pinfall", dir);
    return dir.string();
}

// Returns true when there is nothing to move or the new folder already has a settings.db. Existing
// targets are never overwritten: such an entry stays behind, the result is false and the old
// folder is kept.
bool moveEarlierData(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_regular_file(from / "settings.db", ec) || fs::exists(to / "settings.db", ec)) return true;
    bool all = true;
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        const fs::path target = to / entry.path().filename();
        std::error_code moved;
        if (fs::exists(target, moved)) {
            all = false;
            continue;
        }
        fs::rename(entry.path(), target, moved);
        if (moved) all = false;
    }
    if (ec) return false;
    if (all) fs::remove(from, ec);
    return all;
}

// A build.json in the folder marks it as real; otherwise the empty result sends defaultAssetsDir()
// to its built-in path.
std::string installedAssetsDir(const fs::path& exeDir) {
    const fs::path dir = (exeDir / PINFALL_INSTALLED_ASSETS).lexically_normal();
    std::error_code ec;
    return fs::is_regular_file(dir / "build.json", ec) ? dir.string() : std::string();
}

std::string defaultAssetsDir() {
    if (char* base = SDL_GetBasePath()) {
        std::string installed = installedAssetsDir(base);
        SDL_free(base);
        if (!installed.empty()) return installed;
    }
    return PINFALL_DEFAULT_ASSETS;
}

} // namespace pf
