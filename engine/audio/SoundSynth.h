#pragma once
#include <vector>

#include "engine/audio/SoundClip.h"

namespace pf {

/// Renders a clip to mono samples from -1 to 1, exactly clip.length seconds long. The noise comes
/// from a fixed seed, so a clip sounds the same every time.
std::vector<float> synthesize(const SoundClip& clip, int sampleRate);

} // namespace pf
