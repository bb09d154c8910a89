#pragma once
#include <string>
#include <vector>

namespace pf {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Loudness over one part: rises over `attack` seconds, falls to `sustain` over `decay`, holds, and
/// fades out over the last `release` seconds of the part.
struct Envelope {
    float attack = 0.005f;
    float decay = 0;
    float sustain = 1;
    float release = 0.02f;
    [[nodiscard]] float at(float t, float length) const;
};

/// One voice of a clip: a tone (or noise) from `start` for `duration` seconds. Notes of a sequence
/// become parts too, so the synthesiser knows only parts.
struct SoundPart {
    Wave wave = Wave::Sine;
    float from = 440; ///< Hz at the start (for noise: how often the noise changes value; 0 = every sample)
    float to = 440;   ///< Hz at the end; the sweep is exponential, which the ear hears as even
    std::vector<float> harmonics; ///< amplitudes of overtones 2, 3, …
    float noise = 0;              ///< share of white noise mixed into a tone, 0 to 1
    float volume = 1;
    float start = 0;
    float duration = 0;
    Envelope envelope;
};

/// A sound as its recipe describes it. Its length is known from the recipe alone.
struct SoundClip {
    std::string name;
    std::string path;
    float length = 0; ///< seconds
    float volume = 1;
    std::vector<SoundPart> parts;
};

} // namespace pf
