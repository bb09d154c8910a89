/*
 * Writes a flip pass into the settings as keys with the value 1. The form of the scene name picks
 * the extra keys: a menu name or a number from 256 to 306 also marks its counterpart and the next
 * menu level, while other names store just their own key.
 */
#include "flip/FlipProgress.h"

#include <charconv>

#include "engine/SettingsStore.h"

namespace pf {

namespace {

constexpr int kMenuLevels = 60;
// "Level 1" .. "Level 51" are the numbered levels 256 .. 306.
constexpr int kNumberedBefore = 255;
constexpr int kShared = 51;
const std::string kMenuPrefix = "Level ";

bool parseWhole(const std::string& s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

void openMenuLevel(SettingsStore& settings, int n) {
    // Passing "Level 60" asks for 61, which is dropped here.
    if (n >= 1 && n <= kMenuLevels) settings.setInt(kMenuPrefix + std::to_string(n), 1);
}

} // namespace

void recordFlipPass(SettingsStore& settings, const std::string& scene) {
    settings.setInt(scene, 1);
    int n = 0;
    if (scene.rfind(kMenuPrefix, 0) == 0 && parseWhole(scene.substr(kMenuPrefix.size()), n)) {
        openMenuLevel(settings, n + 1);
        if (n >= 1 && n <= kShared) settings.setInt(std::to_string(kNumberedBefore + n), 1);
    } else if (parseWhole(scene, n) && n > kNumberedBefore && n <= kNumberedBefore + kShared) {
        // Scene "260" gives N = 5, so "Level 5" and "Level 6" are set.
        openMenuLevel(settings, n - kNumberedBefore);
        openMenuLevel(settings, n - kNumberedBefore + 1);
    }
}

} // namespace pf
