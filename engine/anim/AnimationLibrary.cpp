/*
 * Loads controller files on first request and hands out references to the stored result. The cache
 * is keyed by path alone, so a later request for the same path gets the controller under the name
 * it was first loaded with.
 */
#include "engine/anim/AnimationLibrary.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/JsonText.h"
#include "engine/Registry.h"
#include "engine/anim/AnimationParser.h"

namespace pf {

const AnimationController& AnimationLibrary::controller(const std::string& name, const std::string& path,
                                                        const Registry& registry) {
    if (auto it = controllers_.find(path); it != controllers_.end()) return *it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FieldError(fmt::format("animation \"{}\": cannot open {}", name, path));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto c = std::make_unique<AnimationController>();
    try {
        *c = parseAnimationController(parseJsonText(text, path), registry);
    } catch (const JsonTextError& e) {
        throw FieldError(fmt::format("animation \"{}\": {}", name, e.what()));
    } catch (const FieldError& e) {
        throw FieldError(fmt::format("animation \"{}\" ({}): {}", name, path, e.what()));
    }
    c->name = name;
    c->path = path;
    // Stored only once parsing has succeeded, so a failed file leaves no entry and is read again
    // on the next request.
    return *(controllers_[path] = std::move(c));
}

} // namespace pf
