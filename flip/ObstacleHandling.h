#pragma once
// The steps the three obstacle behaviours share: hold time, the double tap and the drag.
#include <string>

#include "engine/GameObject.h"

namespace pf {

class Game;

namespace obstacle {

inline constexpr float kDragAfter = 0.4f;
inline constexpr float kDoubleTapWindow = 0.5f;
inline constexpr float kDragSpeed = 0.5f;
inline constexpr Color kBoxIdle{0, 0, 0, 0.15f};
inline constexpr Color kBoxDragged{0, 0, 0, 0.4f};

/// Adds the frame time to `tappedTime` while the pointer is held over a collider of an object with
/// the obstacle's name.
void countHold(GameObject& obstacle, float& tappedTime);
/// Runs the double-tap window; true when the second press came in time and the obstacle is to turn.
bool doubleTap(Game& g, float& click, float& clickTime);
/// Turns an object by 180 degrees about z.
void turnOver(GameObject& o);
/// Follows the pointer at the grab offset within the box, at half game speed, the box darker.
void drag(GameObject& obstacle, GameObject& box, Vec3 finPos, float xMin, float xMax, float yMin, float yMax);
/// The grab offset of a press: the pointer's point minus the obstacle's position.
Vec3 grabOffset(GameObject& obstacle);
/// An authored box that is empty on an axis: the message for the loader, else "".
std::string checkBox(float xMin, float xMax, float yMin, float yMax);
void tintBox(GameObject& box, Color c);
void playTap(Game& g);

} // namespace obstacle
} // namespace pf
