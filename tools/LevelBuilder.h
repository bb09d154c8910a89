#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pf {

/// A seeded source of the generator's choices.
class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(engine_); }
    int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(engine_); }
    bool chance(double p) { return uniform(0, 1) < p; }
    template <class T> const T& pick(const std::vector<T>& v) { return v[static_cast<size_t>(between(0, static_cast<int>(v.size()) - 1))]; }

private:
    std::mt19937 engine_;
};

/// An axis-aligned rectangle of the level, in world units.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool overlaps(const Box& o, double margin = 0) const {
        return x0 < o.x1 + margin && o.x0 < x1 + margin && y0 < o.y1 + margin && o.y0 < y1 + margin;
    }
    [[nodiscard]] double cx() const { return (x0 + x1) / 2; }
    [[nodiscard]] double cy() const { return (y0 + y1) / 2; }
    [[nodiscard]] Box grown(double by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    static Box around(double x, double y, double w, double h) { return {x - w / 2, y - h / 2, x + w / 2, y + h / 2}; }
};

/// The objects of a level as it is being composed, with the room they take so that nothing is put
/// on top of anything else.
class LevelBuilder {
public:
    using Json = nlohmann::ordered_json;

    /// A set of pins a shot has to reach: where it is and how many it holds.
    struct Group {
        Box box;
        int pins = 0;
        std::string formation;
    };

    LevelBuilder(uint32_t seed, double slingX, double slingY);

    Dice dice;
    double slingX, slingY;
    /// How hard the level is meant to be (0 … 1): machines whose pins stand where they must set their
    /// way in by it.
    double difficulty = 0.5;
    /// The most a formation's pins may spread across: less when a guard needs room beside them.
    double widest = 1.9;
    /// Where targets may go: right of the slingshot, above the ground, below the HUD.
    Box field;

    std::vector<Json> objects;
    std::vector<Group> groups;
    int pins = 0;

    /// Whether a rectangle is free (inside the field, clear of everything placed, by `margin`).
    [[nodiscard]] bool free(const Box& b, double margin = 0.12) const;
    /// Whether a rectangle is clear of everything placed, wherever it is (a roof reaching past the field).
    [[nodiscard]] bool clear(const Box& b, double margin = 0.05) const;
    /// Marks a rectangle taken.
    void take(const Box& b) { taken_.push_back(b); }
    /// A place for a w × h rectangle whose centre lies in `zone`, clear of everything placed; tries
    /// `tries` random centres.
    std::optional<Box> findSpot(const Box& zone, double w, double h, int tries = 40, double margin = 0.12);

    // Pieces, placed as the templates of the game have them.
    Json shelf(double x, double y, double width, const char* name = nullptr, double rotation = 0);
    Json wall(double x, double y, double height, const char* name = nullptr);
    Json pin(double x, double y);
    Json place(const std::string& templ, double x, double y);
    /// A shelf of `n` pins; returns the group's box (shelf and pins).
    Box row(double x, double y, int n, double step = 0.45);
    /// Where a pin of a stack stands: across from the stack's middle, and how many pins up.
    struct StackedPin {
        double x;
        int layer;
        double raise = 0; ///< how high a block under its column lifts it off the shelf
    };
    /// `n` pins in columns side by side, one to `maxHeight` high, each gap between columns its own, so
    /// that two levels seldom stand theirs alike; at most `maxSpan` between the outer columns.
    std::vector<StackedPin> stackPins(int n, double maxSpan, int maxHeight = 3);
    /// Stands some columns of a stack on blocks, each `chance` of its own and of a height of its own,
    /// so that its tins no longer stand on one line; no column reaches higher than `headroom` above
    /// the shelf.
    void raiseColumns(std::vector<StackedPin>& pins, double chance, double headroom);
    /// How often a column stands on a block: more often in a harder level, whose tins then stand at
    /// heights no flat flight takes in one line.
    [[nodiscard]] double raiseChance() const { return 0.3 + 0.4 * difficulty; }
    /// Where a holder of a row stands: across from the first, and how far it hangs below the highest.
    struct Hold {
        double x;
        double drop;
    };
    /// `n` holders side by side, each the last one's gap (0.75 to `mostGap`) on and hanging a drop of
    /// its own (0 to `mostDrop`).
    std::vector<Hold> holderRow(int n, double mostGap, double mostDrop);
    /// Such a stack on a shelf of its own centred at (x, y); returns the group's box.
    Box stack(double x, double y, const std::vector<StackedPin>& pins);
    /// Across the outer columns' centres, and the most pins one column holds.
    static double stackSpan(const std::vector<StackedPin>& pins);
    static int stackHeight(const std::vector<StackedPin>& pins);
    /// How far above the shelf the stack reaches, blocks included.
    static double stackTop(const std::vector<StackedPin>& pins);
    /// A block of `height` under a column, standing on a shelf (or a plank, as its child) centred at `shelfY`.
    static Json block(double x, double shelfY, double height);
    /// Stands a stack's tins (on their blocks) on a shelf at `shelfY` that is already placed.
    void standStack(double x, double shelfY, const std::vector<StackedPin>& pins);
    Box pyramid(double x, double y, int base);
    Box tower(double x, double y, int height, bool neighbours);

    /// Pins count up as they are placed; a group remembers its own share.
    void addGroup(const Box& b, int pinsInIt, const std::string& formation);
    void add(Json o) { objects.push_back(std::move(o)); }

    /// The y of a standing pin's centre on a shelf at `shelfY`, `layer` pins up.
    static double pinY(double shelfY, int layer = 0);

private:
    std::vector<Box> taken_;
};

double round3(double v);

} // namespace pf
