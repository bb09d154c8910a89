#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

/// A share of on-screen pulls that win in one shot, from `min` to `max` (fractions, not percent).
struct P1Band {
    double min = 0, max = 1;
    [[nodiscard]] bool contains(double p1) const { return p1 >= min && p1 <= max; }
};

/// The camera background and the picture behind a level.
struct LevelWorld {
    std::string name;
    std::string background; ///< a picture
    std::string camera;     ///< "#rrggbb"
};

/// What one level is aimed at, as tools/level-targets.json sets it.
struct LevelTargets {
    int level = 0;
    int rangeFrom = 0, rangeTo = 0; ///< the table range the level belongs to
    bool generated = true;          ///< false: written by hand or by another mode
    bool easy = false;              ///< one of the saw-tooth's easier levels
    P1Band p1;                      ///< this level's band (the easy band on an easy level)
    P1Band rangeBand;               ///< the widest band of its range, for relaxing a stubborn level
    int minBalls = 3, maxBalls = 3;
    int minCombine = 0, maxCombine = 0;
    std::vector<std::string> mechanisms;
    LevelWorld world;
    uint32_t seed = 0; ///< the level's own seed, made from the table's
};

/// The level target table. Loading checks everything; an error names the file and the key.
class LevelTargetTable {
public:
    /// Reads and checks a table file; throws std::runtime_error naming the file and key on a fault.
    static LevelTargetTable load(const std::string& path);
    /// Same, from text; `fileName` only names it in messages.
    static LevelTargetTable parse(const std::string& text, const std::string& fileName);

    /// The targets of a level of 1 … lastLevel(); throws std::out_of_range outside them.
    [[nodiscard]] LevelTargets targetsFor(int level) const;
    [[nodiscard]] int lastLevel() const;
    [[nodiscard]] uint32_t seed() const { return seed_; }

    /// The mechanism names a range may list.
    static const std::vector<std::string>& knownMechanisms();

private:
    struct Range {
        int from = 0, to = 0;
        bool generated = true;
        P1Band first, last, easy;
        std::vector<int> easyGaps;
        int minBalls = 3, maxBalls = 3, minCombine = 0, maxCombine = 0;
        std::vector<std::string> mechanisms;
    };
    struct World {
        int from = 0, to = 0;
        LevelWorld world;
    };
    uint32_t seed_ = 0;
    std::vector<Range> ranges_;
    std::vector<World> worlds_;
};

/// tools/level-targets.json of the source tree.
std::string defaultLevelTargetsPath();

} // namespace pf
