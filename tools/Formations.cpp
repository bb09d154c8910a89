#include "tools/Formations.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

constexpr double kTin = 0.5;

bool row(LevelBuilder& b, const Box& zone, int n) {
    // Tins in columns side by side on a shelf, each gap and height as the dice say.
    auto pins = b.stackPins(std::clamp(n, 3, 6), b.widest);
    b.raiseColumns(pins, b.raiseChance(), 1.9);
    double w = std::max(0.8, LevelBuilder::stackSpan(pins) + 0.6), h = LevelBuilder::stackTop(pins) + 0.2;
    auto spot = b.findSpot(zone, w, h);
    if (!spot) return false;
    Box g = b.stack(spot->cx(), spot->y0 + 0.08, pins);
    b.addGroup(g, static_cast<int>(pins.size()), "row");
    return true;
}

bool pyramid(LevelBuilder& b, const Box& zone, int n) {
    // A pyramid, now and then with a column of tins beside it at a gap of its own.
    int base = n >= 6 ? 3 : 2;
    // The column, often on a block, is what tells one pyramid from another.
    int extra = b.dice.chance(b.widest > 1.5 ? 0.85 : 0.5) ? b.dice.between(1, 2) : 0;
    double gap = b.dice.uniform(0.45, 0.9), side = b.dice.chance(0.5) ? 1.0 : -1.0;
    std::vector<LevelBuilder::StackedPin> column;
    for (int i = 0; i < extra; ++i) column.push_back({0, i});
    b.raiseColumns(column, 0.7, 1.9);
    double pyramidW = (base + 1) * 0.45 + 0.25;
    double w = pyramidW + (extra ? gap + 0.3 : 0), h = std::max(base * 0.503, LevelBuilder::stackTop(column)) + 0.2;
    auto spot = b.findSpot(zone, w, h);
    if (!spot) return false;
    double px = extra ? spot->cx() - side * (gap + 0.3) / 2 : spot->cx(), y = spot->y0 + 0.08;
    Box g = b.pyramid(px, y, base);
    double ex = px + side * ((base - 1) * 0.225 + gap);
    b.standStack(ex, y, column);
    if (extra) {
        b.add(b.shelf(ex, y, 0.5));
        g.x0 = std::min(g.x0, ex - 0.25);
        g.x1 = std::max(g.x1, ex + 0.25);
    }
    b.addGroup(g, base * (base + 1) / 2 + extra, "pyramid");
    return true;
}

bool tower(LevelBuilder& b, const Box& zone, int n) {
    // A column of tins with a lower column beside it on one side or both.
    int height = std::clamp(n - 1, 2, 4);
    int left = b.dice.between(0, 2), right = b.dice.between(left == 0 ? 1 : 0, 2);
    double step = b.dice.uniform(0.36, b.widest > 1.5 ? 0.75 : 0.5);
    double w = (2 * step + 0.5), h = height * 0.503 + 0.2;
    auto spot = b.findSpot(zone, w, h);
    if (!spot) return false;
    double x = spot->cx(), y = spot->y0 + 0.08;
    b.add(b.shelf(x, y, w));
    // The side columns, now and then on blocks, never reach higher than the tower itself.
    std::vector<LevelBuilder::StackedPin> sides;
    for (int layer = 0; layer < std::min(left, height - 1); ++layer) sides.push_back({-step, layer});
    for (int layer = 0; layer < std::min(right, height - 1); ++layer) sides.push_back({step, layer});
    b.raiseColumns(sides, b.raiseChance(), (height - 0.5) * 0.503);
    for (int layer = 0; layer < height; ++layer) b.add(b.pin(x, LevelBuilder::pinY(y, layer)));
    b.standStack(x, y, sides);
    b.addGroup(*spot, height + static_cast<int>(sides.size()), "tower");
    return true;
}

bool stairs(LevelBuilder& b, const Box& zone, int n) {
    int steps = std::clamp(n / 2, 2, 3);
    double rise = b.dice.uniform(0.8, 1.2) * (b.dice.chance(0.6) ? 1 : -1);
    double run = 0.95;
    double w = steps * run, h = std::abs(rise) * (steps - 1) + 0.7;
    auto spot = b.findSpot(zone, w, h);
    if (!spot) return false;
    int placed = 0;
    for (int i = 0; i < steps; ++i) {
        double x = spot->x0 + run * (i + 0.5);
        double y = (rise > 0 ? spot->y0 : spot->y1 - 0.7) + rise * i + 0.08;
        int k = i == steps - 1 ? 2 : 1;
        b.row(x, y, k, 0.4);
        placed += k;
    }
    b.addGroup(*spot, placed, "stairs");
    return true;
}

bool highShelf(LevelBuilder& b, const Box& zone, int n) {
    Box high{zone.x0, std::max(zone.y0, 1.0), zone.x1, std::max(zone.y1, 1.2)};
    return row(b, high, n) && (b.groups.back().formation = "high shelf", true);
}

bool walled(LevelBuilder& b, const Box& zone, int n) {
    // A wall in front of a row: the direct shot is stopped, a lob over it is not.
    auto pins = b.stackPins(std::clamp(n, 3, 5), std::min(1.3, b.widest), 2);
    b.raiseColumns(pins, b.raiseChance(), 1.6);
    double rowW = std::max(0.8, LevelBuilder::stackSpan(pins) + 0.6), w = rowW + 0.35;
    double wallH = b.dice.uniform(0.9, 1.4) + LevelBuilder::stackTop(pins) - 0.5;
    auto spot = b.findSpot(zone, w, wallH + 0.1);
    if (!spot) return false;
    double y = spot->y0 + 0.08;
    b.stack(spot->x1 - rowW / 2, y, pins);
    b.add(b.wall(spot->x0 + 0.1, spot->y0 + wallH / 2, wallH, "Guard Wall"));
    b.addGroup(*spot, static_cast<int>(pins.size()), "walled");
    return true;
}

bool post(LevelBuilder& b, const Box& zone, int n) {
    // A post standing on the ground or on a low shelf, tins stacked on its cap.
    auto pins = b.stackPins(std::clamp(n, 3, 4), 0.55);
    const int height = LevelBuilder::stackHeight(pins);
    double postH = b.dice.uniform(0.8, 2.4);
    double capW = std::max(0.6, LevelBuilder::stackSpan(pins) + 0.45);
    double h = postH + height * kTin + 0.1;
    Box low{zone.x0, -3.9 + h / 2, zone.x1, -3.9 + h / 2};
    auto spot = b.findSpot(low, capW + 0.2, h);
    if (!spot) return false;
    double capY = -3.9 + postH;
    b.add(b.wall(spot->cx(), -3.9 + postH / 2 - 0.04, postH - 0.08, "Post"));
    b.add(b.shelf(spot->cx(), capY, capW, "Cap"));
    for (const auto& p : pins) b.add(b.pin(spot->cx() + p.x, LevelBuilder::pinY(capY, p.layer)));
    b.addGroup(*spot, static_cast<int>(pins.size()), "post");
    return true;
}

bool stacked(LevelBuilder& b, const Box& zone, int n) {
    int top = std::clamp(n / 2, 1, 3), bottom = std::clamp(n - top, 2, 4);
    auto low = b.stackPins(bottom, std::min(1.4, b.widest), 1), high = b.stackPins(top, 1.0, 2);
    double gap = b.dice.uniform(0.85, 1.2) + 0.5 * (LevelBuilder::stackHeight(high) - 1);
    b.raiseColumns(low, b.raiseChance(), gap - 0.12);
    b.raiseColumns(high, b.raiseChance(), 1.3);
    double w = std::max(0.8, std::max(LevelBuilder::stackSpan(low), LevelBuilder::stackSpan(high)) + 0.6), h = gap + 0.25 + LevelBuilder::stackTop(high);
    auto spot = b.findSpot(zone, w, h);
    if (!spot) return false;
    double y = spot->y0 + 0.08;
    b.stack(spot->cx(), y, low);
    b.stack(spot->cx() + b.dice.uniform(-0.25, 0.25), y + gap, high);
    b.addGroup(*spot, static_cast<int>(low.size() + high.size()), "stacked shelves");
    return true;
}

bool hanging(LevelBuilder& b, const Box& zone, int n) {
    // Holders side by side, each pin hanging below its own: a flat flight takes them in turn.
    // Each holder at a gap and a height of its own.
    int count = std::clamp(n, 3, 4);
    const auto row = b.holderRow(count, b.widest > 1.5 && count < 4 ? 1.25 : 0.95, 0.6);
    double w = row.back().x + 0.8, h = 1.0 + 0.6;
    auto spot = b.findSpot(Box{zone.x0, std::max(zone.y0, -0.5), zone.x1, zone.y1}, w, h, 30, 0.15);
    if (!spot) return false;
    for (const auto& hold : row) {
        b.add(b.place("hanging_pin", spot->x0 + 0.4 + hold.x, spot->y1 - 0.1 - hold.drop));
        ++b.pins;
    }
    b.take(*spot);
    b.addGroup(*spot, count, "hanging");
    return true;
}

bool circling(LevelBuilder& b, const Box& zone, int) {
    // A holder going round: it sweeps 2 × width across and 2 × height up and down.
    // Two of them, side by side at a gap of their own, the second a little higher or lower.
    double w = b.dice.uniform(0.3, 0.5), h = b.dice.uniform(0.15, 0.3);
    double gap = 2 * w + b.dice.uniform(0.5, b.widest > 1.5 ? 1.0 : 0.6), rise = b.dice.uniform(-0.6, 0.6);
    auto spot = b.findSpot(Box{zone.x0, std::max(zone.y0, -0.5), zone.x1, zone.y1}, gap + 2 * w + 0.9, 2 * h + 1.0 + std::abs(rise), 30, 0.15);
    if (!spot) return false;
    const double speed = b.dice.uniform(0.4, 0.8);
    for (int i = 0; i < 2; ++i) {
        double x = spot->cx() + (i ? gap / 2 : -gap / 2);
        double y = spot->y1 - h - 0.12 - (rise > 0 ? (i ? 0 : rise) : (i ? -rise : 0));
        LevelBuilder::Json o = {{"name", "Orbit"},
                                {"position", {round3(x), round3(y)}},
                                {"children", LevelBuilder::Json::array({{{"template", "moving_holder"},
                                                                         {"set",
                                                                          {{"CircularMotion.speed", round3(speed)},
                                                                           {"CircularMotion.width", round3(w)},
                                                                           {"CircularMotion.height", round3(h)}}}}})}};
        b.add(std::move(o));
        ++b.pins;
    }
    b.addGroup(*spot, 2, "circling holders");
    return true;
}

} // namespace

const std::vector<std::string>& formationKinds(double difficulty) {
    // Easy levels stand their tins where one good shot takes them all; harder ones spread them out.
    static const std::vector<std::string> easy = {"row", "pyramid", "tower", "row"};
    static const std::vector<std::string> middle = {"row", "pyramid", "tower", "stacked", "walled", "post", "high shelf"};
    if (difficulty < 0.25) return easy;
    if (difficulty < 0.5) return middle;
    return formationKinds();
}

const std::vector<std::string>& formationKinds() {
    static const std::vector<std::string> kinds = {"row",  "pyramid", "tower",   "stairs",  "high shelf",
                                                   "walled", "post",  "stacked", "hanging", "circling"};
    return kinds;
}

bool addFormation(LevelBuilder& b, const std::string& kind, const Box& zone, int pins) {
    if (kind == "row") return row(b, zone, pins);
    if (kind == "pyramid") return pyramid(b, zone, pins);
    if (kind == "tower") return tower(b, zone, pins);
    if (kind == "stairs") return stairs(b, zone, pins);
    if (kind == "high shelf") return highShelf(b, zone, pins);
    if (kind == "walled") return walled(b, zone, pins);
    if (kind == "post") return post(b, zone, pins);
    if (kind == "stacked") return stacked(b, zone, pins);
    if (kind == "hanging") return hanging(b, zone, pins);
    if (kind == "circling") return circling(b, zone, pins);
    return false;
}

} // namespace pf
