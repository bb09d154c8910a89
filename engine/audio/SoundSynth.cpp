/*
 * Renders a clip to mono float samples. synthesize() makes a silent buffer of the clip's length,
 * renderPart() adds each part into it at its start, and the sum is then scaled and limited.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Math.h"

namespace pf {

namespace {

// The wave at phase p (in turns).
float waveAt(Wave w, double p) {
    double f = p - std::floor(p);
    switch (w) {
    case Wave::Square:
        return f < 0.5 ? 1.0f : -1.0f;
    case Wave::Triangle:
        return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    case Wave::Saw:
        return static_cast<float>(2 * f - 1);
    default:
        return static_cast<float>(std::sin(2 * static_cast<double>(kPi) * f));
    }
}

// A xorshift generator: a state of 0 would stay 0 for ever, so the seed must not be 0. Dividing by
// 2^31 and taking off 1 gives values from -1 to 1.
struct NoiseSource {
    uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

void renderPart(const SoundPart& p, int rate, size_t index, std::vector<float>& out) {
    const size_t first = static_cast<size_t>(std::lround(p.start * static_cast<float>(rate)));
    const size_t count = static_cast<size_t>(std::lround(p.duration * static_cast<float>(rate)));
    // Seeded from the part's index alone, so a clip renders the same each time while its parts get
    // different noise.
    NoiseSource noise{0x9E3779B9u ^ static_cast<uint32_t>(index * 2654435761u)};
    const double ratio = p.from > 0 && p.to > 0 ? static_cast<double>(p.to) / p.from : 1.0;
    // An exponential sweep is a constant factor per sample.
    const double perSample = std::pow(ratio, 1.0 / static_cast<double>(std::max<size_t>(count, 1)));
    double hz = p.from;
    // Starts at 1 for the fundamental. Harmonics of 0.5 and 0.25 give 1.75, and dividing by it
    // keeps the tone within -1 to 1.
    float harmonicSum = 1;
    for (float h : p.harmonics)
        harmonicSum += h;
    double phase = 0;
    float held = noise.next();
    // The second test cuts a part that runs past the clip's length.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        double prev = phase;
        phase += hz / rate;
        hz *= perSample;
        float s;
        if (p.wave == Wave::Noise) {
            // A held value that changes `hz` times a second gives a lower, rumbling noise.
            if (hz <= 0 || std::floor(phase) != std::floor(prev)) held = noise.next();
            s = held;
        } else {
            s = waveAt(p.wave, phase);
            for (size_t k = 0; k < p.harmonics.size(); ++k)
                s += p.harmonics[k] * waveAt(p.wave, phase * static_cast<double>(k + 2));
            s /= harmonicSum;
            if (p.noise > 0) s = s * (1 - p.noise) + noise.next() * p.noise;
        }
        out[first + i] += s * p.volume * p.envelope.at(t, p.duration);
    }
}

} // namespace

std::vector<float> synthesize(const SoundClip& clip, int sampleRate) {
    std::vector<float> out(static_cast<size_t>(std::lround(clip.length * static_cast<float>(sampleRate))),
                           0.0f);
    for (size_t i = 0; i < clip.parts.size(); ++i)
        renderPart(clip.parts[i], sampleRate, i, out);
    // Overlapping parts add up: two at full level reach 2, which a clip volume of 0.5 brings back
    // to 1 before the clamp.
    for (float& s : out)
        s = std::clamp(s * clip.volume, -1.0f, 1.0f);
    return out;
}

} // namespace pf
