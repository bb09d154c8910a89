#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace pf {

class Game;
class GameObject;

/// The first pull of a level's stored solution (assets/solutions/), as the finger made it: pressed on
/// the ball at `press`, let go at `release` (world points).
struct StoredPull {
    Vec2 press;
    Vec2 release;
};

/// Reads the first pull of the solution stored for `scene` (spaces written as '-'); none when the
/// level has no solution or it holds no pull.
std::optional<StoredPull> firstStoredPull(Game& game, const std::string& scene);

/// Where the ball would be held and where a release at `release` sends it: `points` positions, the held
/// place first. On the main slingshot they follow the flight its preview works out over `seconds`; on the
/// earlier slingshot, which shows only a straight aim line, they run along that line.
std::vector<Vec2> launchPath(Game& game, GameObject& ball, Vec2 release, float seconds, int points);

/// The ball on a slingshot (tag "Player", with the main or the earlier slingshot's behaviour), if there
/// is one.
GameObject* slingshotBall(Game& game);

/// Where a slingshot ball waits, and whether it has been shot (a press or a shot in flight counts).
Vec2 slingshotRest(GameObject& ball);
bool slingshotShot(GameObject& ball);

} // namespace pf
