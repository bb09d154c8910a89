#pragma once
#include <nlohmann/json.hpp>

#include "engine/audio/SoundClip.h"

namespace pf {

/// Reads a sound recipe (assets/sounds/NAME.json, see docs/scene-format.md). Throws FieldError naming
/// the recipe key at fault; `name` and `path` of the result are left to the caller.
SoundClip parseSoundRecipe(const nlohmann::json& recipe);

/// Reads the recipe file at `path`; throws FieldError naming the sound, the file and the key at fault.
SoundClip readSoundRecipe(const std::string& name, const std::string& path);

/// Frequency of a note name ("A4" = 440 Hz, "C#5", "Eb3"); 0 when the text is not a note.
float noteFrequency(const std::string& note);

} // namespace pf
