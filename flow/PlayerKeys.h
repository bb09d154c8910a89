#pragma once
// Saved-settings keys of the player's own choices and of what the game remembers about them (beside
// the progress keys of core/Vocabulary.h). A key never written reads 0, so each is chosen to mean the
// first-time state at 0.
#include <string>

namespace pf::keys {

/// 1: the player switched music (or the other sounds) off.
inline const std::string kMusicOff = "MusicOff";
inline const std::string kSoundOff = "SoundOff";
/// Volume in percent, 10 to 100; 0 (never set) is full volume.
inline const std::string kMusicVolume = "MusicVolume";
inline const std::string kSoundVolume = "SoundVolume";

/// 1 once the player made a first shot under the first level's guide.
inline const std::string kGuided = "Guided";
/// The most stars ever earned on level N (1 to 3), never lowered.
inline std::string bestStars(int level) {
    return "Best " + std::to_string(level);
}
/// Losses in a row on level N since it was last won.
inline std::string lossesInARow(int level) {
    return "Losses " + std::to_string(level);
}
/// 1 once the hint of level N was shown.
inline std::string hintUsed(int level) {
    return "Hint " + std::to_string(level);
}
/// 1 once the card naming a mechanism was shown.
inline std::string mechanismCardSeen(const std::string& mechanism) {
    return "Seen " + mechanism;
}

} // namespace pf::keys
