#pragma once
// The names the authored scenes carry and the behaviours rely on: tags, object names, scene names,
// saved-settings keys and animation names. Each is written once, here.
#include <string>

namespace pf::vocab {

// Tags.
inline const std::string kPlayer = "Player";
inline const std::string kGameManager = "GameManager";
inline const std::string kButtonCanvas = "ButtonCanvas";
inline const std::string kLaser = "Laser";
inline const std::string kOutside = "Outside";
inline const std::string kMagnet = "Magnet";
inline const std::string kBubble = "Bubble";
inline const std::string kBGMusic = "BGMusic";
inline const std::string kGoal = "Goal";
inline const std::string kGoalChild = "GoalChild";
inline const std::string kGravity = "Gravity";
inline const std::string kHat = "Hat";
inline const std::string kBG = "BG";
inline const std::string kMainCamera = "MainCamera";
inline const std::string kSmoky = "Smoky";
inline const std::string kUntagged = "Untagged";

// Object names.
inline const std::string kPatch = "Patch";
inline const std::string kDown = "Down";
inline const std::string kTrajectory = "Trajectory";
inline const std::string kAudio = "Audio";

// Scenes.
inline const std::string kMainMenuScene = "MainMenu";
inline const std::string kLevelSelectionScene = "LevelSelection";
inline const std::string kGamePlayScene = "GamePlay";
inline const std::string kLevelMenuScene = "LevelMenu";

// Saved-settings keys.
inline const std::string kStars = "Stars";
/// The stars a saved "Stars" (the balls left at the clear) lights: three at most, none for 0 or less.
constexpr int starsLit(int savedStars) { return savedStars < 0 ? 0 : savedStars > 3 ? 3 : savedStars; }
inline const std::string kLevelNumber = "LevelNumber";
inline const std::string kAdOnFail = "AdOnFail";
inline const std::string kAdOnNext = "AdOnNext";
inline const std::string kPowerUps = "PowerUps";
inline const std::string kFirstPower = "FirstPower";
inline const std::string kRewardTime = "RewardTime";
inline const std::string kBanner = "Banner";

/// Level N sits at build position N + 2.
inline constexpr int kLevelBuildOffset = 2;
inline int levelNumberFromBuildIndex(int buildIndex) { return buildIndex - kLevelBuildOffset; }
inline int buildIndexFromLevelNumber(int level) { return level + kLevelBuildOffset; }

} // namespace pf::vocab
