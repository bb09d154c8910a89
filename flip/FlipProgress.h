#pragma once
#include <string>

namespace pf {

class SettingsStore;

/// Records a passed flip level under its scene name and keeps the two ways into the mode in step:
/// "Level N" also opens "Level N+1", and numbered level 255 + N (N <= 51) and "Level N" count as one.
void recordFlipPass(SettingsStore& settings, const std::string& scene);

} // namespace pf
