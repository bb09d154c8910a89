#pragma once
#include <vector>

#include "engine/Assets.h"

namespace pf {

class GameObject;

/// Sets the object's sprite to one of `pictures`, index uniform over [0, count).
void pickRandomPicture(GameObject& o, const std::vector<PictureRef>& pictures);

} // namespace pf
