#pragma once
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationController.h"

namespace pf {

class Registry;

/// Reads an animation controller file (see docs/scene-format.md, "Animation controllers") and checks
/// it whole: state names, properties, key values, event operations against the registry. Throws
/// FieldError naming the key at fault; `name` and `path` are left to the caller.
AnimationController parseAnimationController(const nlohmann::json& file, const Registry& registry);

/// Reads the controller file at `path`; throws FieldError naming the animation, the file and the key.
AnimationController readAnimationController(const std::string& name, const std::string& path,
                                            const Registry& registry);

} // namespace pf
