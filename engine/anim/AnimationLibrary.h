#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationController.h"

namespace pf {

class Registry;

/// The animation controllers of one game, each read and checked once and shared by every animator
/// that names it.
class AnimationLibrary {
public:
    /// Throws FieldError (naming the file and the key inside it) when the file is unreadable or wrong.
    const AnimationController& controller(const std::string& name, const std::string& path,
                                          const Registry& registry);

private:
    std::map<std::string, std::unique_ptr<AnimationController>> controllers_; // by path
};

} // namespace pf
