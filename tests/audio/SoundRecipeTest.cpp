// Sound recipes: the game's own recipes, what a recipe's length is, and what the synthesiser makes of it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/AssetCache.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// Every clip is made at this rate, so second t of a clip is sample t * kRate.
constexpr int kRate = 44100;

SoundRef gameSound(const std::string& name) {
    return {name, gameAssets() + "/sounds/" + name + ".json"};
}

// Text that is not valid JSON makes nlohmann's parse throw, which fails the test that called this.
SoundClip recipe(const char* text) {
    return parseSoundRecipe(nlohmann::json::parse(text));
}

// Upward zero crossings in [from, to) seconds, as a frequency.
float measuredHz(const std::vector<float>& s, float from, float to) {
    // The loop starts at a + 1 because it looks back one sample, so `to` may reach the end of the
    // clip but not pass it. The result moves in steps of 1 / (to - from): over 0.8 s one crossing
    // is worth 1.25 Hz, over 0.1 s it is worth 10 Hz, and the tolerances of the callers have to
    // allow for that.
    size_t a = static_cast<size_t>(from * kRate), b = static_cast<size_t>(to * kRate);
    int ups = 0;
    for (size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++ups;
    return static_cast<float>(ups) / (to - from);
}

TEST(SoundRecipe, GameClipLengths) {
    struct Case {
        const char* name;
        float seconds;
    } cases[] = {
        {"stretch", 0.35f},
        {"release", 0.4f},
        {"hit", 0.45f},
        {"break", 0.5f},
        {"pop", 0.16f},
        {"explosion", 1.4f},
        {"laser", 0.3f},
        {"teleport", 0.7f},
        {"click", 0.07f},
        {"win", 2.3f},
        {"lose", 2.4f},
        {"free_ball", 0.95f},
        {"music", 16 * 60.0f / 84.0f},
    };
    auto g = makeGame(1, gameAssets());
    for (auto& c : cases)
        EXPECT_NEAR(g->audio().clipLength(gameSound(c.name)), c.seconds, 1e-4f) << c.name;
}

TEST(SoundRecipe, EveryGameRecipeSoundsAndStaysInRange) {
    auto g = makeGame(1, gameAssets());
    int n = 0;
    for (auto& f : std::filesystem::directory_iterator(gameAssets() + "/sounds")) {
        std::string name = f.path().stem().string();
        SCOPED_TRACE(name);
        const SoundClip& clip = g->assets().sound(name, f.path().string());
        std::vector<float> s = synthesize(clip, kRate);
        // The sample count is the length rounded to the nearest sample: 0.35 s at 44100 gives
        // 15435.
        EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(clip.length * kRate)));
        float peak = 0;
        for (float v : s)
            peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f) << "silent";
        EXPECT_LE(peak, 1.0f);
        // A clip cut off at a loud sample jumps to silence, which is heard as a click, so the last
        // sample has to be near zero.
        EXPECT_LT(std::abs(s.back()), 0.05f) << "ends with a click";
        ++n;
    }
    // Without this an empty directory would pass with nothing checked. The bound equals the number
    // of recipes in the table of GameClipLengths.
    EXPECT_GE(n, 13);
}

// A duration at the top decides alone; otherwise the clip ends with its latest note or part. At
// tempo 120 a beat lasts 0.5 s, so 1 + 2 + 1 + 0.5 beats make 2.25 s, with the rest and the chord
// each counted once. In the last case the noise has no duration of its own and does not lengthen
// the 2 s of notes.
TEST(SoundRecipe, LengthComesFromDurationOrFromTheNotes) {
    struct Case {
        const char* text;
        float seconds;
    } cases[] = {
        {R"({"duration": 0.3, "parts": [{"tone": 440}, {"tone": 660, "start": 0.1, "duration": 0.05}]})",
         0.3f},
        {R"({"parts": [{"tone": 440, "duration": 0.2}, {"wave": "noise", "start": 0.25, "duration": 0.5}]})",
         0.75f},
        {R"({"tracks": [{"tempo": 120, "notes": ["C4", ["E4", 2], ["-", 1], ["C4 E4 G4", 0.5]]}]})", 2.25f},
        {R"({"tracks": [{"tempo": 60, "notes": ["A4"]}, {"tempo": 60, "start": 1.5, "notes": ["A3", "A3"]}]})",
         3.5f},
        {R"({"tracks": [{"tempo": 60, "notes": ["A4"]}], "parts": [{"tone": 220, "start": 1.5, "duration": 0.5}]})",
         2.0f},
        {R"({"tracks": [{"tempo": 60, "notes": ["A4", "B4"]}], "parts": [{"wave": "noise", "start": 0.5}]})",
         2.0f},
    };
    for (auto& c : cases)
        EXPECT_NEAR(recipe(c.text).length, c.seconds, 1e-5f) << c.text;
}

TEST(SoundRecipe, ToneSweepAndEnvelope) {
    auto tone = synthesize(recipe(R"({"duration": 1, "parts": [{"tone": 440}]})"), kRate);
    EXPECT_NEAR(measuredHz(tone, 0.1f, 0.9f), 440, 3);
    auto sweep = synthesize(recipe(R"({"duration": 1, "parts": [{"tone": 200, "to": 800}]})"), kRate);
    // The sweep rises by equal ratios: after a share x of the second it is at 200 * 4^x. Each
    // window is compared with the pitch at its middle, about 214 Hz at 0.05 and 746 Hz at 0.95.
    EXPECT_NEAR(measuredHz(sweep, 0.0f, 0.1f), 200 * std::pow(4.0f, 0.05f), 15);
    EXPECT_NEAR(measuredHz(sweep, 0.9f, 1.0f), 200 * std::pow(4.0f, 0.95f), 25);
    // At tempo 60 the rest fills the first second and A5 the next, so the pitch is measured after
    // 1 s and the silence before it.
    auto note = synthesize(recipe(R"({"tracks": [{"tempo": 60, "notes": ["-", "A5"]}]})"), kRate);
    EXPECT_NEAR(measuredHz(note, 1.1f, 1.9f), 880, 3);
    float restPeak = 0;
    for (size_t i = 0; i < kRate; ++i)
        restPeak = std::max(restPeak, std::abs(note[i]));
    EXPECT_EQ(restPeak, 0.0f) << "a rest is silent";

    // A square wave sits at full level in both halves of its period, so its peak shows the
    // envelope itself wherever the window falls.
    auto env = synthesize(recipe(R"({"duration": 1, "parts": [{"wave": "square", "tone": 100,
                    "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})"),
                          kRate);
    auto peakAround = [&](float t) {
        float p = 0;
        // Forty samples are under a millisecond, short enough for the envelope to hardly move. t
        // must stay at least 20 samples away from both ends of the clip.
        for (size_t i = static_cast<size_t>(t * kRate) - 20; i < static_cast<size_t>(t * kRate) + 20; ++i)
            p = std::max(p, std::abs(env[i]));
        return p;
    };
    // The four times are halfway up the attack, its top, the sustain, and halfway through the
    // release, which runs from 0.8 to 1 s and so has dropped from 0.5 to 0.25.
    EXPECT_NEAR(peakAround(0.05f), 0.5f, 0.02f);
    EXPECT_NEAR(peakAround(0.1f), 1.0f, 0.02f);
    EXPECT_NEAR(peakAround(0.5f), 0.5f, 0.02f);
    EXPECT_NEAR(peakAround(0.9f), 0.25f, 0.02f);
}

TEST(SoundRecipe, NotesHaveTheirEqualTemperedPitch) {
    EXPECT_FLOAT_EQ(noteFrequency("A4"), 440.0f);
    // C4 lies nine semitones under A4: 440 * 2^(-9/12) is 261.626.
    EXPECT_NEAR(noteFrequency("C4"), 261.626f, 1e-2f);
    EXPECT_NEAR(noteFrequency("C#5"), noteFrequency("Db5"), 1e-3f);
    EXPECT_NEAR(noteFrequency("A3"), 220.0f, 1e-3f);
    // A letter that is no note and a note without its octave both give 0 rather than an error.
    EXPECT_EQ(noteFrequency("H4"), 0.0f);
    EXPECT_EQ(noteFrequency("A"), 0.0f);
}

} // namespace
} // namespace pf::test
