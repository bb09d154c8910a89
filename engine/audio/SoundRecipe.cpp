/*
 * Turns the JSON of a sound recipe into a flat list of timed SoundParts, checking keys and ranges
 * on the way. parseSoundRecipe() reads the tracks first, where each note of a chord becomes a
 * part, and then the free parts, which may take their end from the tracks. Both kinds get their
 * voice from timbre(). Errors go through bad(), which names the key at fault, and
 * readSoundRecipe() adds the sound and the file. Envelope::at() is the loudness curve that the
 * synthesiser applies to each part.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

#include "engine/AssetJson.h"
#include "engine/JsonText.h"

namespace pf {

namespace {

// Bounds each start, part duration and envelope time as well as the finished sound, in seconds.
constexpr float kMaxLength = 120.0f;
constexpr float kMinHz = 20.0f;
constexpr float kMaxHz = 20000.0f;

using assetjson::join;
using assetjson::number;
using assetjson::onlyKeys;
using assetjson::optNumber;
using assetjson::shown;

// Being noreturn lets callers such as wave() end with it instead of a return value.
[[noreturn]] void bad(const std::string& key, const std::string& msg) {
    assetjson::fail(key, msg);
}

// `e` comes in holding the defaults, and a key that is absent keeps the value it has there.
Envelope envelope(const Json& j, const std::string& key, Envelope e) {
    onlyKeys(j, key, {"attack", "decay", "sustain", "release"});
    e.attack = optNumber(j, key, "attack", e.attack, 0, kMaxLength);
    e.decay = optNumber(j, key, "decay", e.decay, 0, kMaxLength);
    e.sustain = optNumber(j, key, "sustain", e.sustain, 0, 1);
    e.release = optNumber(j, key, "release", e.release, 0, kMaxLength);
    return e;
}

Wave wave(const Json& j, const std::string& key) {
    static constexpr std::pair<Wave, const char*> names[] = {{Wave::Sine, "sine"},
                                                             {Wave::Square, "square"},
                                                             {Wave::Triangle, "triangle"},
                                                             {Wave::Saw, "saw"},
                                                             {Wave::Noise, "noise"}};
    if (j.is_string())
        for (auto& [w, n] : names)
            if (j.get<std::string>() == n) return w;
    bad(key, "expected one of \"sine\", \"square\", \"triangle\", \"saw\", \"noise\", got " + shown(j));
}

// The Hz limits apply to numbers only. A note name may go below them: "C0" is about 16.35 Hz and
// is accepted.
float frequency(const Json& j, const std::string& key) {
    if (j.is_string()) {
        float f = noteFrequency(j.get<std::string>());
        if (f <= 0) bad(key, "expected a frequency in Hz or a note name such as \"A4\", got " + shown(j));
        return f;
    }
    return number(j, key, kMinHz, kMaxHz);
}

// What a part and a track have in common: the sound of the voice.
struct Timbre {
    Wave wave = Wave::Sine;
    std::vector<float> harmonics;
    float noise = 0;
    float volume = 1;
    Envelope envelope;
};

Timbre timbre(const Json& j, const std::string& where, const Envelope& defaultEnvelope) {
    Timbre t;
    // The recipe's envelope counts only for a voice that has none. With attack 0.1 in the recipe
    // and just a release of 0.2 in the voice, the voice gets attack 0.005 from Envelope, not 0.1.
    t.envelope = defaultEnvelope;
    if (j.contains("wave")) t.wave = wave(j["wave"], join(where, "wave"));
    if (j.contains("harmonics")) {
        const Json& h = j["harmonics"];
        std::string key = join(where, "harmonics");
        if (!h.is_array() || h.size() > 16)
            bad(key, "expected a list of up to 16 overtone amplitudes, got " + shown(h));
        for (size_t i = 0; i < h.size(); ++i)
            t.harmonics.push_back(number(h[i], fmt::format("{}[{}]", key, i), 0, 1));
    }
    t.noise = optNumber(j, where, "noise", 0, 0, 1);
    t.volume = optNumber(j, where, "volume", 1, 0, 1);
    // A voice's own envelope replaces the recipe's whole; keys it leaves out take the plain defaults.
    if (j.contains("envelope")) t.envelope = envelope(j["envelope"], join(where, "envelope"), Envelope{});
    return t;
}

SoundPart partOf(const Timbre& t, float from, float to, float start, float duration) {
    SoundPart p;
    p.wave = t.wave;
    p.harmonics = t.harmonics;
    p.noise = t.noise;
    p.volume = t.volume;
    p.envelope = t.envelope;
    p.from = from;
    p.to = to;
    p.start = start;
    p.duration = duration;
    return p;
}

// Parts are refused where notes are shortened by fitEnvelope(). The default envelope needs 0.005 +
// 0 + 0.02 = 0.025 s, so a part of 0.02 s must bring a shorter one.
void checkEnvelopeFits(const SoundPart& p, const std::string& key) {
    float need = p.envelope.attack + p.envelope.decay + p.envelope.release;
    // The small margin keeps float rounding in the sum from refusing an envelope that fits
    // exactly.
    if (need > p.duration + 1e-6f)
        bad(key, fmt::format(
                     "the envelope (attack + decay + release = {:.3f} s) is longer than the sound ({:.3f} s)",
                     need, p.duration));
}

// Quick notes keep the shape of the track's envelope, shortened to fit.
void fitEnvelope(Envelope& e, float length) {
    float need = e.attack + e.decay + e.release;
    if (need <= length) return;
    // The three times shrink by one factor, while sustain is a level and stays. A default envelope
    // on a 0.0125 s note gives k = 0.5, so attack 0.0025 and release 0.01. `need` is above
    // `length` here and so cannot be 0.
    float k = length / need;
    e.attack *= k;
    e.decay *= k;
    e.release *= k;
}

// `declared` is the recipe's duration (0 when it has none); a part without its own duration lasts to
// `until`, the declared end or else the end of the tracks.
void readParts(const Json& list, const Envelope& env, float declared, float until,
               std::vector<SoundPart>& out) {
    if (!list.is_array() || list.empty()) bad("parts", "expected a list of parts, got " + shown(list));
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = fmt::format("parts[{}]", i);
        const Json& j = list[i];
        onlyKeys(j, where,
                 {"wave", "tone", "to", "harmonics", "noise", "volume", "start", "duration", "envelope"});
        Timbre t = timbre(j, where, env);
        // Stays 0 only for noise without a "tone", which the synthesiser takes as a new random
        // value at every sample.
        float from = 0;
        if (j.contains("tone"))
            from = frequency(j["tone"], where + ".tone");
        else if (t.wave != Wave::Noise)
            bad(where + ".tone", "a tone needs its frequency");
        float to = j.contains("to") ? frequency(j["to"], where + ".to") : from;
        // Reached by noise alone, since other waves without a "tone" were refused above. A sweep
        // is a ratio of two frequencies and cannot begin at 0.
        if (j.contains("to") && from == 0) bad(where + ".to", "a sweep needs a \"tone\" to start from");
        float start = optNumber(j, where, "start", 0, 0, kMaxLength);
        if (declared > 0 && start >= declared)
            bad(where + ".start", fmt::format("starts after the end of the sound ({} s)", declared));
        // The part's own duration comes first, and it may run past the declared end, where the
        // synthesiser cuts it off. Otherwise the part fills the time left: with `until` 2 and a
        // start of 0.5 it lasts 1.5 s. With neither a declared duration nor tracks, `until` is 0
        // and the key is required.
        float duration = 0;
        if (j.contains("duration"))
            duration = number(j["duration"], where + ".duration", 0.001f, kMaxLength);
        else if (until > start)
            duration = until - start;
        else
            bad(where + ".duration", "needed when the recipe has no \"duration\"");
        if (duration <= 0) bad(where + ".duration", "must be above 0");
        SoundPart p = partOf(t, from, to, start, duration);
        checkEnvelopeFits(p, where + ".envelope");
        out.push_back(std::move(p));
    }
}

// A note is "C4", ["C4", beats], a chord ["C4 E4 G4", beats] or a rest ["-", beats].
void readTrack(const Json& j, const std::string& where, const Envelope& env, std::vector<SoundPart>& out,
               float& end) {
    onlyKeys(j, where, {"tempo", "start", "wave", "harmonics", "noise", "volume", "envelope", "notes"});
    if (!j.contains("tempo")) bad(where + ".tempo", "a track needs its tempo in beats per minute");
    // Seconds per beat: a tempo of 120 gives 0.5, so ["E4", 0.5] lasts 0.25 s. The lower limit on
    // the tempo also keeps the division away from 0.
    float beat = 60.0f / number(j["tempo"], where + ".tempo", 10, 1000);
    // The running time of the track; each note starts where the one before it ended.
    float at = optNumber(j, where, "start", 0, 0, kMaxLength);
    Timbre t = timbre(j, where, env);
    if (!j.contains("notes") || !j["notes"].is_array() || j["notes"].empty())
        bad(where + ".notes",
            "expected a list of notes such as \"C4\", [\"E4\", 0.5], [\"C4 E4 G4\", 2] or [\"-\", 1]");
    const Json& notes = j["notes"];
    for (size_t i = 0; i < notes.size(); ++i) {
        std::string key = fmt::format("{}.notes[{}]", where, i);
        const Json& n = notes[i];
        std::string pitch;
        // A note written as a bare string lasts one beat.
        float beats = 1;
        if (n.is_string()) {
            pitch = n.get<std::string>();
        } else if (n.is_array() && n.size() == 2 && n[0].is_string()) {
            pitch = n[0].get<std::string>();
            beats = number(n[1], key, 0.0625f, 64);
        } else {
            bad(key,
                "expected \"C4\", [\"C4\", beats], [\"C4 E4 G4\", beats] or [\"-\", beats], got " + shown(n));
        }
        float length = beats * beat;
        if (pitch != "-") {
            std::istringstream words(pitch);
            std::string w;
            // Catches a text that is empty or only blanks, for which the loop below never runs.
            bool any = false;
            while (words >> w) {
                // A "-" inside a chord is no note name and ends in the error below; a rest has to
                // stand alone.
                float f = noteFrequency(w);
                if (f <= 0)
                    bad(key, fmt::format(
                                 "\"{}\" is not a note name (such as \"A4\", \"C#5\", \"Eb3\") or \"-\"", w));
                // The notes of a chord share `at` and `length`, so they sound together; time moves
                // on once, after the loop.
                SoundPart p = partOf(t, f, f, at, length);
                fitEnvelope(p.envelope, length);
                out.push_back(std::move(p));
                any = true;
            }
            if (!any) bad(key, "empty note");
        }
        // Rests count as well, so one at the end of a track lengthens the sound by its silence.
        at += length;
    }
    // Tracks play side by side, and the one that ends last sets the end.
    end = std::max(end, at);
}

} // namespace

float noteFrequency(const std::string& note) {
    static constexpr int semitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0;
    // Semitones count from C because octave numbers change there. For "Eb3", E is 4, the flat
    // makes it 3, and (3 - 4) * 12 + 3 - 9 = -18 semitones from A4, about 155.6 Hz. "B#3" comes
    // out equal to "C4".
    int n = semitone[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#')
        ++n, ++i;
    else if (note[i] == 'b')
        --n, ++i;
    // Exactly one digit must remain, so "C10" is refused. For "A#" the length test fails first and
    // note[i] is not looked at.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return 0;
    int octave = note[i] - '0';
    int fromA4 = (octave - 4) * 12 + n - 9;
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

// With attack 0.1, decay 0.1, sustain 0.5, release 0.2 and length 1, the level is 0.5 at t = 0.05,
// 0.75 at 0.15, 0.5 in the middle and 0.25 at 0.9. A stage of 0 seconds is never entered, so its
// division by zero does not happen.
float Envelope::at(float t, float length) const {
    if (t < 0 || t >= length) return 0;
    float level;
    if (t < attack)
        level = t / attack;
    else if (t < attack + decay)
        level = 1 - (1 - sustain) * (t - attack) / decay;
    else
        level = sustain;
    // The release scales whatever level was reached, so the end fades to 0 even when it overlaps
    // the attack or decay.
    float left = length - t;
    if (left < release) level *= left / release;
    return level;
}

SoundClip parseSoundRecipe(const Json& j) {
    onlyKeys(j, "", {"duration", "volume", "envelope", "parts", "tracks"});
    if (!j.contains("parts") && !j.contains("tracks"))
        bad("parts", "a sound needs \"parts\" (tones, noise) or \"tracks\" (notes)");
    SoundClip clip;
    // 0 can stand for "no duration" because a declared one is at least 0.001.
    float declared = j.contains("duration") ? number(j["duration"], "duration", 0.001f, kMaxLength) : 0;
    clip.volume = optNumber(j, "", "volume", 1, 0, 1);
    Envelope env;
    if (j.contains("envelope")) env = envelope(j["envelope"], "envelope", env);
    // Tracks must be read before parts: they fill in `end`, which parts without a duration last to
    // when none is declared.
    float end = 0;
    if (j.contains("tracks")) {
        const Json& tracks = j["tracks"];
        if (!tracks.is_array() || tracks.empty())
            bad("tracks", "expected a list of tracks, got " + shown(tracks));
        for (size_t i = 0; i < tracks.size(); ++i)
            readTrack(tracks[i], fmt::format("tracks[{}]", i), env, clip.parts, end);
    }
    if (j.contains("parts")) {
        readParts(j["parts"], env, declared, declared > 0 ? declared : end, clip.parts);
    }
    for (auto& p : clip.parts)
        end = std::max(end, p.start + p.duration);
    // A declared duration wins over the content: a longer one adds silence, a shorter one cuts the
    // sound.
    clip.length = declared > 0 ? declared : end;
    // Notes that are each within range can still add up to more than the limit, so the total is
    // checked here.
    if (clip.length > kMaxLength)
        bad("duration", fmt::format("a sound lasts at most {} s, this one {} s", kMaxLength, clip.length));
    return clip;
}

SoundClip readSoundRecipe(const std::string& name, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Thrown outside the try block below, so the sound's name and path are not added to it a
    // second time.
    if (!in) throw FieldError(fmt::format("sound \"{}\": cannot open {}", name, path));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SoundClip clip;
    try {
        clip = parseSoundRecipe(parseJsonText(text, path));
    } catch (const JsonTextError& e) {
        throw FieldError(fmt::format("sound \"{}\": {}", name, e.what()));
    } catch (const FieldError& e) {
        throw FieldError(fmt::format("sound \"{}\" ({}): {}", name, path, e.what()));
    }
    clip.name = name;
    clip.path = path;
    return clip;
}

} // namespace pf
