/*
 * Reads sound recipes from disk on first request and keeps the parsed clips by path, so later
 * requests return the same object. checkSoundRecipe() uses this for its side effect: a wrong
 * recipe throws.
 */
#include "engine/audio/SoundLibrary.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/FieldCodecs.h"
#include "engine/Game.h"
#include "engine/JsonText.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"

namespace pf {

const SoundClip& SoundLibrary::clip(const std::string& name, const std::string& path) {
    // Only the path is compared, so a clip keeps the name it was first asked for by.
    if (auto it = clips_.find(path); it != clips_.end()) return *it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FieldError(fmt::format("sound \"{}\": cannot open {}", name, path));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = std::make_unique<SoundClip>();
    try {
        Json j = parseJsonText(text, path);
        *clip = parseSoundRecipe(j);
    } catch (const JsonTextError& e) {
        throw FieldError(fmt::format("sound \"{}\": {}", name, e.what()));
    } catch (const FieldError& e) {
        throw FieldError(fmt::format("sound \"{}\" ({}): {}", name, path, e.what()));
    }
    clip->name = name;
    clip->path = path;
    // A recipe that failed to parse is not stored, and the next request reads the file again.
    return *(clips_[path] = std::move(clip));
}

void checkSoundRecipe(Game& game, const SoundRef& ref) {
    (void)game.audio().library().clip(ref);
}

} // namespace pf
