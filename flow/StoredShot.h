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

/// Where the ball would be held and how it would fly for a release at `release`, as the slingshot
/// and its preview work it out: `points` positions over `seconds` of flight, the held place first.
std::vector<Vec2> launchPath(Game& game, GameObject& ball, Vec2 release, float seconds, int points);

/// The ball on the slingshot (tag "Player"), if there is one.
GameObject* slingshotBall(Game& game);

} // namespace pf
