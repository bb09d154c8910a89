/*
 * Composes a level as a list of JSON objects built from named templates, while keeping a list of
 * rectangles already occupied. A caller asks findSpot or free for room first, then places pieces,
 * because the placing methods take their room without testing it. Shelf, wall and pin mark their
 * room as they build the object, but the object joins the level only through add. Random choices
 * in these methods come from the one seeded dice, so the same calls in the same order give the
 * same level.
 */
#include "tools/LevelBuilder.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
// Tin and shelf sizes as their templates have them.
constexpr double kShelfHalfThickness = 0.08;
constexpr double kPinHalfHeight = 0.25;
constexpr double kPinGap = 0.003; // settles onto the shelf instead of starting inside it
// One pin height plus one gap (2 * 0.25 + 0.003), so each layer starts just clear of the one
// below.
constexpr double kLayerStep = 0.503;
constexpr double kPinHalfWidth = 0.15;
constexpr double kBlockWidth = 2 * kPinHalfWidth + 0.12; // as wide as a tin and a bit
// The field: the HUD's info panel covers the screen above y = 3.2; the ground's top is at -3.9 and a
// tin that reaches the strip just above it counts as down.
constexpr double kFieldTop = 3.15, kFieldBottom = -3.55, kFieldRight = 2.7;
} // namespace

double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// The field starts 0.05 to the right of the reserved slingshot box, which is less than the default
// margin of free. A rectangle at the field's left edge is therefore still refused at the
// slingshot's height.
LevelBuilder::LevelBuilder(uint32_t seed, double x, double y)
    : dice(seed), slingX(x), slingY(y), field{x + 0.75, kFieldBottom, kFieldRight, kFieldTop} {
    // The slingshot, its pull and the first stretch of every flight stay clear.
    taken_.push_back({x - 1.6, y - 1.6, x + 0.7, y + 0.9});
}

// On a shelf at y = 1, layer 0 gives 1 + 0.08 + 0.25 + 0.003 = 1.333 and layer 1 gives 1.836.
double LevelBuilder::pinY(double shelfY, int layer) {
    return shelfY + kShelfHalfThickness + kPinHalfHeight + kPinGap + static_cast<double>(layer) * kLayerStep;
}

bool LevelBuilder::free(const Box& b, double margin) const {
    // The margin applies between rectangles, not to the field's edges, which a box may touch; 1e-9
    // absorbs rounding error there.
    if (b.x0 < field.x0 - 1e-9 || b.x1 > field.x1 + 1e-9 || b.y0 < field.y0 - 1e-9 || b.y1 > field.y1 + 1e-9) return false;
    return std::none_of(taken_.begin(), taken_.end(), [&](const Box& t) { return t.overlaps(b, margin); });
}

// The zone bounds the centre, so the box itself may reach past it. The spot is returned without
// being taken. Failed tries use up draws too, so a change to `tries` or `margin` can shift every
// later choice of the dice.
std::optional<Box> LevelBuilder::findSpot(const Box& zone, double w, double h, int tries, double margin) {
    for (int i = 0; i < tries; ++i) {
        // Two draws in one call's arguments come in an order each compiler picks; y first is the order
        // the levels were generated in.
        double y = dice.uniform(zone.y0, std::max(zone.y0, zone.y1));
        double x = dice.uniform(zone.x0, std::max(zone.x0, zone.x1));
        Box b = Box::around(x, y, w, h);
        if (free(b, margin)) return b;
    }
    return std::nullopt;
}

bool LevelBuilder::clear(const Box& b, double margin) const {
    return std::none_of(taken_.begin(), taken_.end(), [&](const Box& t) { return t.overlaps(b, margin); });
}

LevelBuilder::Json LevelBuilder::shelf(double x, double y, double width, const char* name, double rotation) {
    Json o = {{"template", "shelf"},
              {"position", {round3(x), round3(y)}},
              {"set", {{"BoxCollider2D.size", {round3(width), 0.16}}, {"SpriteRenderer.size", {round3(width), 0.16}}}}};
    if (rotation != 0) o["rotation"] = round3(rotation);
    if (name) o["name"] = name;
    take(Box::around(x, y, width, 0.16));
    return o;
}

LevelBuilder::Json LevelBuilder::wall(double x, double y, double height, const char* name) {
    Json o = {{"template", "wall"},
              {"position", {round3(x), round3(y)}},
              {"set", {{"BoxCollider2D.size", {0.2, round3(height)}}, {"SpriteRenderer.size", {0.2, round3(height)}}}}};
    if (name) o["name"] = name;
    take(Box::around(x, y, 0.2, height));
    return o;
}

// Counts the pin and takes its room at the call, so call it once per pin that is really added.
LevelBuilder::Json LevelBuilder::pin(double x, double y) {
    ++pins;
    take(Box::around(x, y, 2 * kPinHalfWidth, 2 * kPinHalfHeight));
    return {{"template", "pin"}, {"name", "Pin"}, {"position", {round3(x), round3(y)}}};
}

// Unlike shelf, wall and pin, this takes no room; the caller has to do so where it matters.
LevelBuilder::Json LevelBuilder::place(const std::string& templ, double x, double y) {
    return {{"template", templ}, {"position", {round3(x), round3(y)}}};
}

// With n = 3 and step 0.45 the pins stand at x - 0.45, x and x + 0.45 on a shelf 1.6 wide.
Box LevelBuilder::row(double x, double y, int n, double step) {
    double width = std::max(0.8, static_cast<double>(n) * step + 0.25);
    add(shelf(x, y, width));
    double first = x - static_cast<double>(n - 1) * step * 0.5;
    for (int i = 0; i < n; ++i) add(pin(first + static_cast<double>(i) * step, pinY(y)));
    return {x - width / 2, y - 0.08, x + width / 2, pinY(y) + kPinHalfHeight};
}

std::vector<LevelBuilder::StackedPin> LevelBuilder::stackPins(int n, double maxSpan, int maxHeight) {
    n = std::max(1, n);
    maxHeight = std::max(1, maxHeight);
    // Division rounded up: 5 pins at most 3 high need at least 2 columns.
    const int fewest = (n + maxHeight - 1) / maxHeight;
    int columns = dice.between(fewest, n);
    // Each gap at least a pin and a bit wide; no more columns than the span holds.
    constexpr double kLeastGap = 0.36, kMostGap = 1.1;
    while (columns > fewest && (columns - 1) * kLeastGap > maxSpan) --columns;
    std::vector<int> height(static_cast<size_t>(columns), 1);
    // A draw that hits a full column is simply repeated. The loop ends because there are at least
    // `fewest` columns, which together can hold all n pins.
    for (int left = n - columns; left > 0;) {
        auto& h = height[static_cast<size_t>(dice.between(0, columns - 1))];
        if (h < maxHeight) {
            ++h;
            --left;
        }
    }
    // Each gap drawn within what the gaps after it leave of the span.
    std::vector<double> gaps;
    double span = 0;
    for (int i = 1; i < columns; ++i) {
        // Keeps the least gap back for each gap still to come. With a span of 1.9 and 4 columns,
        // the first gap has 1.9 - 2 * 0.36 = 1.18 of room, which kMostGap then cuts to 1.1.
        const double room = maxSpan - span - kLeastGap * (columns - 1 - i);
        gaps.push_back(dice.uniform(kLeastGap, std::max(kLeastGap, std::min(kMostGap, room))));
        span += gaps.back();
    }
    std::vector<StackedPin> out;
    double x = -span / 2;
    for (int c = 0; c < columns; ++c) {
        if (c > 0) x += gaps[static_cast<size_t>(c - 1)];
        for (int layer = 0; layer < height[static_cast<size_t>(c)]; ++layer) out.push_back({x, layer});
    }
    return out;
}

std::vector<LevelBuilder::Hold> LevelBuilder::holderRow(int n, double mostGap, double mostDrop) {
    std::vector<Hold> out{{0, dice.uniform(0, mostDrop)}};
    for (int i = 1; i < n; ++i) {
        const double x = out.back().x + dice.uniform(0.75, mostGap);
        out.push_back({x, dice.uniform(0, mostDrop)});
    }
    return out;
}

void LevelBuilder::raiseColumns(std::vector<StackedPin>& pins, double chance, double headroom) {
    constexpr double kLeastRaise = 0.2, kMostRaise = 0.75;
    for (size_t i = 0; i < pins.size(); ++i) {
        // The bottom pin stands for its column; the pins above it share its x and are found by
        // that.
        if (pins[i].layer != 0) continue;
        int height = 0;
        for (const auto& p : pins) height += std::abs(p.x - pins[i].x) < 1e-9 ? 1 : 0;
        const double most = std::min(kMostRaise, headroom - height * kLayerStep);
        // Too little headroom skips the column before the dice are asked. A column of 3 under a
        // headroom of 1.6 leaves 1.6 - 1.509 = 0.091, below the least raise, so it stays on the
        // shelf.
        if (most < kLeastRaise || !dice.chance(chance)) continue;
        const double raise = round3(dice.uniform(kLeastRaise, most));
        for (auto& p : pins)
            if (std::abs(p.x - pins[i].x) < 1e-9) p.raise = raise;
    }
}

double LevelBuilder::stackTop(const std::vector<StackedPin>& pins) {
    double top = 0;
    for (const auto& p : pins) top = std::max(top, p.raise + (p.layer + 1) * kLayerStep);
    return top;
}

LevelBuilder::Json LevelBuilder::block(double x, double shelfY, double height) {
    // The block's top ends up exactly `height` above the shelf's surface, where standStack expects
    // the column to start.
    const double bottom = shelfY + kShelfHalfThickness;
    return {{"template", "wall"},
            {"name", "Block"},
            {"position", {round3(x), round3(bottom + height / 2)}},
            {"set", {{"BoxCollider2D.size", {kBlockWidth, round3(height)}}, {"SpriteRenderer.size", {kBlockWidth, round3(height)}}}}};
}

// Raised pins are placed as if the shelf itself were higher by `raise`. Only the bottom pin brings
// a block, so a column gets one, and its room is taken here because block is static and cannot do
// it.
void LevelBuilder::standStack(double x, double shelfY, const std::vector<StackedPin>& pins) {
    for (const auto& p : pins) {
        if (p.layer == 0 && p.raise > 0) {
            const double bottom = shelfY + kShelfHalfThickness;
            take(Box::around(x + p.x, bottom + p.raise / 2, kBlockWidth, p.raise));
            add(block(x + p.x, shelfY, p.raise));
        }
        add(pin(x + p.x, pinY(shelfY + p.raise, p.layer)));
    }
}

double LevelBuilder::stackSpan(const std::vector<StackedPin>& pins) {
    if (pins.empty()) return 0;
    auto [lo, hi] = std::minmax_element(pins.begin(), pins.end(), [](const StackedPin& a, const StackedPin& b) { return a.x < b.x; });
    return hi->x - lo->x;
}

int LevelBuilder::stackHeight(const std::vector<StackedPin>& pins) {
    int h = 0;
    for (const auto& p : pins) h = std::max(h, p.layer + 1);
    return h;
}

Box LevelBuilder::stack(double x, double y, const std::vector<StackedPin>& pins) {
    // Leaves 0.3 of shelf beyond each outer column's centre, half of it covered by the pin.
    const double width = std::max(0.8, stackSpan(pins) + 0.6);
    add(shelf(x, y, width));
    standStack(x, y, pins);
    return {x - width / 2, y - 0.08, x + width / 2, y + kShelfHalfThickness + stackTop(pins)};
}

// Each layer has one pin fewer and is centred again, so its pins stand over the gaps below: a base
// of 3 gives 3 + 2 + 1 = 6 pins.
Box LevelBuilder::pyramid(double x, double y, int base) {
    double width = std::max(0.8, static_cast<double>(base + 1) * 0.45 + 0.25);
    add(shelf(x, y, width));
    for (int layer = 0; layer < base; ++layer) {
        int n = base - layer;
        double first = x - static_cast<double>(n - 1) * 0.45 * 0.5;
        for (int i = 0; i < n; ++i) add(pin(first + static_cast<double>(i) * 0.45, pinY(y, layer)));
    }
    return {x - width / 2, y - 0.08, x + width / 2, pinY(y, base - 1) + kPinHalfHeight};
}

// The neighbours come on top of `height`: a tower of 3 with them holds 5 pins.
Box LevelBuilder::tower(double x, double y, int height, bool neighbours) {
    add(shelf(x, y, neighbours ? 1.4 : 0.8));
    for (int layer = 0; layer < height; ++layer) add(pin(x, pinY(y, layer)));
    if (neighbours) {
        add(pin(x - 0.45, pinY(y)));
        add(pin(x + 0.45, pinY(y)));
    }
    double half = neighbours ? 0.7 : 0.4;
    return {x - half, y - 0.08, x + half, pinY(y, height - 1) + kPinHalfHeight};
}

// Takes the whole box, including the empty air between its pins. Call it after the group's pieces
// are placed, since free would refuse the same box from then on.
void LevelBuilder::addGroup(const Box& b, int pinsInIt, const std::string& formation) {
    groups.push_back({b, pinsInIt, formation});
    take(b);
}

} // namespace pf
