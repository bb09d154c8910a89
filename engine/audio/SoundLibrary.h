#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/audio/SoundClip.h"

namespace pf {

/// The sound recipes of one game, each read and checked once.
class SoundLibrary {
public:
    /// The clip of a recipe file; throws FieldError (naming the file and the recipe key) when the
    /// file cannot be read or the recipe is wrong.
    const SoundClip& clip(const std::string& name, const std::string& path);
    const SoundClip& clip(const SoundRef& ref) { return clip(ref.name, ref.path); }

private:
    std::map<std::string, std::unique_ptr<SoundClip>> clips_; // by path
};

} // namespace pf
