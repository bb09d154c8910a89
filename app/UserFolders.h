#pragma once
#include <filesystem>
#include <string>

namespace pf {

/// The player's data folder: SDL's per-user pref path for the game ($XDG_DATA_HOME/pinfall on Linux),
/// or the working folder when there is none. Data that earlier builds kept in its "pinfall" sub-folder
/// is moved up first.
std::string userDataDir();

/// Moves what `from` holds into `to` when `from` has saved settings and `to` has none; an entry whose
/// name `to` already has stays where it is. Returns false when something could not be moved.
bool moveEarlierData(const std::filesystem::path& from, const std::filesystem::path& to);

/// The assets of an installed game (`<prefix>/share/pinfall` beside `<prefix>/bin`, found from the
/// running executable), else the source tree's assets the game was built with.
std::string defaultAssetsDir();

/// The installed assets seen from the folder of the executable, when they are there.
std::string installedAssetsDir(const std::filesystem::path& exeDir);

} // namespace pf
