/*
 * Turns the JSON text of the level target table into checked ranges and worlds, then works out
 * from them what any one level is aimed at. A small reader object does the type and bound checks
 * and throws on the first fault, so a table comes back from parsing only when all of it passed.
 * Parsing also makes both lists start at level 1, run without gaps and end at the same level. The
 * per-level lookup leans on that: inside the table it finds exactly one range and one world, and
 * derives the difficulty band, the easy flag and a seed from them without changing the table.
 */
#include "tools/LevelTargets.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace pf {

namespace {

using Json = nlohmann::json;

class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Ends in a throw, so callers use it as a guard and go on without a return. A message reads
    // like: t.json: key "ranges[2].balls[0]": 12 is outside 1 … 9.
    [[noreturn]] void fail(const std::string& key, const std::string& what) const {
        throw std::runtime_error(fmt::format("{}: key \"{}\": {}", file_, key, what));
    }
    // The contains check has to come first: operator[] on a const Json object is undefined for an
    // absent key. `path` is a prefix that carries its own trailing dot, or is empty at the top
    // level.
    const Json& member(const Json& obj, const std::string& path, const char* key) const {
        if (!obj.contains(key)) fail(path + key, "missing");
        return obj[key];
    }
    // Both bounds are inclusive. A number written as 5.0 is refused, since the parser stores it as
    // floating point. The bounds are compared in 64 bits, before the value is narrowed to int.
    int integer(const Json& v, const std::string& key, int lo, int hi) const {
        if (!v.is_number_integer()) fail(key, "expected a whole number, got " + v.dump());
        auto i = v.get<int64_t>();
        if (i < lo || i > hi) fail(key, fmt::format("{} is outside {} … {}", i, lo, hi));
        return static_cast<int>(i);
    }
    double fraction(const Json& v, const std::string& key) const {
        if (!v.is_number()) fail(key, "expected a number, got " + v.dump());
        double d = v.get<double>();
        if (d < 0 || d > 1) fail(key, fmt::format("{} is not a share from 0 to 1", d));
        return d;
    }
    std::string text(const Json& v, const std::string& key) const {
        if (!v.is_string() || v.get<std::string>().empty()) fail(key, "expected some text, got " + v.dump());
        return v.get<std::string>();
    }
    // Both ends go through fraction(), so a band lies within 0 to 1; equal ends are accepted as a
    // band of one value.
    P1Band band(const Json& v, const std::string& key) const {
        if (!v.is_array() || v.size() != 2) fail(key, "expected [min, max], got " + v.dump());
        P1Band b{fraction(v[0], key + "[0]"), fraction(v[1], key + "[1]")};
        if (b.min > b.max) fail(key, "min is above max");
        return b;
    }
    std::pair<int, int> pair(const Json& v, const std::string& key, int lo, int hi) const {
        if (!v.is_array() || v.size() != 2) fail(key, "expected [least, most], got " + v.dump());
        int a = integer(v[0], key + "[0]", lo, hi), b = integer(v[1], key + "[1]", lo, hi);
        if (a > b) fail(key, "least is above most");
        return {a, b};
    }
    // Optional keys fall back to defaults when absent, so a misspelt "generated" would pass
    // silently if unknown keys were not refused here.
    void onlyKeys(const Json& obj, const std::string& path, std::initializer_list<const char*> keys) const {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
            if (!known) fail(path + it.key(), "unknown key");
        }
    }

private:
    std::string file_;
};

// The table's seed fills the high 32 bits and the level is spread over the whole word before the
// shifts and multiplications; unsigned overflow wraps, which is well defined. The result depends
// on nothing but the two arguments, so changing a constant gives the levels new seeds.
uint32_t mix(uint32_t seed, int level) {
    // splitmix-style: neighbouring levels get unrelated seeds
    uint64_t z = (static_cast<uint64_t>(seed) << 32) + static_cast<uint64_t>(level) * 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

} // namespace

// parse() refuses names that are not in this list. MechanismSchedule picks only from its own
// kTeachingOrder, so a name added here alone would be accepted in a table but never scheduled.
const std::vector<std::string>& LevelTargetTable::knownMechanisms() {
    static const std::vector<std::string> names = {
        "hanging", "bomb",    "bubble",       "cannon", "laser", "magnet", "teleport", "gate",    "flipper",
        "bouncer", "fan",     "dropPlatform", "lift",   "door",  "spinner", "swayingShelf", "rope"};
    return names;
}

LevelTargetTable LevelTargetTable::parse(const std::string& text, const std::string& fileName) {
    Reader rd(fileName);
    // With exceptions switched off, bad syntax yields a discarded value, which the next line turns
    // into an error naming the file.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) throw std::runtime_error(fileName + ": not valid JSON");
    if (!root.is_object()) rd.fail("(top)", "expected an object");
    rd.onlyKeys(root, "", {"comment", "seed", "ranges", "worlds"});
    LevelTargetTable t;
    const Json& seed = rd.member(root, "", "seed");
    // Negative and fractional numbers are not stored as unsigned, so they fail the first test; the
    // upper bound keeps the narrowing to 32 bits below from losing digits.
    if (!seed.is_number_unsigned() || seed.get<uint64_t>() > 0xffffffffull) rd.fail("seed", "expected a whole number from 0 to 4294967295");
    t.seed_ = seed.get<uint32_t>();

    const Json& ranges = rd.member(root, "", "ranges");
    if (!ranges.is_array() || ranges.empty()) rd.fail("ranges", "expected a list of ranges");
    // The level the next range must start at: after a range 1 to 20 it is 21. Gaps, overlaps and
    // ranges out of order all fail this one comparison.
    int next = 1;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const Json& r = ranges[i];
        std::string at = fmt::format("ranges[{}].", i);
        if (!r.is_object()) rd.fail(fmt::format("ranges[{}]", i), "expected an object");
        rd.onlyKeys(r, at, {"from", "to", "generated", "p1", "easy", "easyGaps", "balls", "combine", "mechanisms", "comment"});
        Range g;
        g.from = rd.integer(rd.member(r, at, "from"), at + "from", 1, 100000);
        g.to = rd.integer(rd.member(r, at, "to"), at + "to", g.from, 100000);
        if (g.from != next) rd.fail(at + "from", fmt::format("expected {} (ranges follow each other without gaps)", next));
        next = g.to + 1;
        if (r.contains("generated")) {
            if (!r["generated"].is_boolean()) rd.fail(at + "generated", "expected true or false");
            g.generated = r["generated"].get<bool>();
        }
        const Json& p1 = rd.member(r, at, "p1");
        if (!p1.is_object()) rd.fail(at + "p1", "expected {\"from\": [min, max], \"to\": [min, max]}");
        rd.onlyKeys(p1, at + "p1.", {"from", "to"});
        g.first = rd.band(rd.member(p1, at + "p1.", "from"), at + "p1.from");
        g.last = rd.band(rd.member(p1, at + "p1.", "to"), at + "p1.to");
        g.easy = rd.band(rd.member(r, at, "easy"), at + "easy");
        // targetsFor() takes an index modulo the length of this list and steps by its values, so
        // the list must not be empty and each gap must be at least 1, or its loop would not end.
        const Json& gaps = rd.member(r, at, "easyGaps");
        if (!gaps.is_array() || gaps.empty()) rd.fail(at + "easyGaps", "expected a list of gaps");
        for (size_t k = 0; k < gaps.size(); ++k) g.easyGaps.push_back(rd.integer(gaps[k], fmt::format("{}easyGaps[{}]", at, k), 1, 1000));
        std::tie(g.minBalls, g.maxBalls) = rd.pair(rd.member(r, at, "balls"), at + "balls", 1, 9);
        std::tie(g.minCombine, g.maxCombine) = rd.pair(rd.member(r, at, "combine"), at + "combine", 0, 5);
        const Json& mech = rd.member(r, at, "mechanisms");
        if (!mech.is_array()) rd.fail(at + "mechanisms", "expected a list of names");
        for (size_t k = 0; k < mech.size(); ++k) {
            std::string key = fmt::format("{}mechanisms[{}]", at, k);
            std::string name = rd.text(mech[k], key);
            const auto& known = knownMechanisms();
            if (std::find(known.begin(), known.end(), name) == known.end()) rd.fail(key, "no mechanism is called \"" + name + "\"");
            g.mechanisms.push_back(name);
        }
        // Checked only for generated ranges; one with "generated" false may list fewer mechanisms
        // than its "combine" asks for.
        if (g.generated && static_cast<int>(g.mechanisms.size()) < g.maxCombine)
            rd.fail(at + "combine", "asks for more mechanisms than the range allows");
        t.ranges_.push_back(std::move(g));
    }

    const Json& worlds = rd.member(root, "", "worlds");
    if (!worlds.is_array() || worlds.empty()) rd.fail("worlds", "expected a list of worlds");
    next = 1;
    for (size_t i = 0; i < worlds.size(); ++i) {
        const Json& w = worlds[i];
        std::string at = fmt::format("worlds[{}].", i);
        if (!w.is_object()) rd.fail(fmt::format("worlds[{}]", i), "expected an object");
        rd.onlyKeys(w, at, {"from", "to", "name", "background", "camera"});
        World g;
        g.from = rd.integer(rd.member(w, at, "from"), at + "from", 1, 100000);
        g.to = rd.integer(rd.member(w, at, "to"), at + "to", g.from, 100000);
        if (g.from != next) rd.fail(at + "from", fmt::format("expected {} (worlds follow each other without gaps)", next));
        next = g.to + 1;
        g.world.name = rd.text(rd.member(w, at, "name"), at + "name");
        g.world.background = rd.text(rd.member(w, at, "background"), at + "background");
        g.world.camera = rd.text(rd.member(w, at, "camera"), at + "camera");
        const std::string& c = g.world.camera;
        // The length test comes first so that c[0] exists. The search starts at index 1, past the
        // '#', so a second '#' is refused; digits of either case pass.
        if (c.size() != 7 || c[0] != '#' || c.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            rd.fail(at + "camera", "expected a colour \"#rrggbb\", got \"" + c + "\"");
        t.worlds_.push_back(std::move(g));
    }
    // Both lists are known to be non-empty here, so back() is valid. With equal ends, each level
    // from 1 to the last has both a range and a world.
    if (t.worlds_.back().to != t.ranges_.back().to)
        rd.fail(fmt::format("worlds[{}].to", worlds.size() - 1), fmt::format("expected {}, the last range's end", t.ranges_.back().to));
    return t;
}

LevelTargetTable LevelTargetTable::load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error(path + ": cannot be read");
    std::stringstream ss;
    ss << f.rdbuf();
    return parse(ss.str(), path);
}

// Needs a table made by parse() or load(); a default-constructed one has no range to ask.
int LevelTargetTable::lastLevel() const { return ranges_.back().to; }

// The band slides in a straight line from the range's first to its last, unless the level is easy.
LevelTargets LevelTargetTable::targetsFor(int level) const {
    auto r = std::find_if(ranges_.begin(), ranges_.end(), [&](const Range& g) { return level >= g.from && level <= g.to; });
    auto w = std::find_if(worlds_.begin(), worlds_.end(), [&](const World& g) { return level >= g.from && level <= g.to; });
    if (r == ranges_.end() || w == worlds_.end()) throw std::out_of_range(fmt::format("level {} is not in the target table", level));
    LevelTargets t;
    t.level = level;
    t.rangeFrom = r->from;
    t.rangeTo = r->to;
    t.generated = r->generated;
    // The saw-tooth: the first easy level comes one gap after the range starts, then gap after gap.
    int at = r->from - 1;
    // With a range from 21 and gaps 4, 3, `at` goes 20, 24, 27, 31 and so on, the gaps repeating
    // in turn. Level 27 is hit and is easy; for level 26 the loop steps past it to 27 and stops.
    for (size_t k = 0; at < level; ++k) {
        at += r->easyGaps[k % r->easyGaps.size()];
        if (at == level) t.easy = true;
    }
    // A range of one level would divide by zero, so it takes the first band. In a range 21 to 31,
    // level 26 gives 5/10 = 0.5; between bands 0.30–0.60 and 0.10–0.20 that makes 0.20–0.40.
    double f = r->to > r->from ? static_cast<double>(level - r->from) / static_cast<double>(r->to - r->from) : 0.0;
    t.p1 = t.easy ? r->easy : P1Band{r->first.min + (r->last.min - r->first.min) * f, r->first.max + (r->last.max - r->first.max) * f};
    // Covers the first, last and easy bands together, and so also the bands interpolated between
    // them.
    t.rangeBand = {std::min({r->first.min, r->last.min, r->easy.min}), std::max({r->first.max, r->last.max, r->easy.max})};
    t.minBalls = r->minBalls;
    t.maxBalls = r->maxBalls;
    t.minCombine = r->minCombine;
    t.maxCombine = r->maxCombine;
    t.mechanisms = r->mechanisms;
    t.world = w->world;
    t.seed = mix(seed_, level);
    return t;
}

std::string defaultLevelTargetsPath() { return PINFALL_LEVEL_TARGETS; }

} // namespace pf
