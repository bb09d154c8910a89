#include "tools/Formations.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

constexpr double kTin = 0.5;

bool row(LevelBuilder& b, const Box& zone, int n) {
    // Tins spaced as the dice say, one of them now and then with another on top.
    n = std::clamp(n, 2, 5);
    double step = b.dice.uniform(0.36, 0.62);
    bool topped = b.dice.chance(0.5);
    double w = std::max(0.8, n * step + 0.25);
    auto spot = b.findSpot(zone, w, topped ? 1.2 : 0.7);
    if (!spot) return false;
    double y = spot->y0 + 0.08;
    Box g = b.row(spot->cx(), y, n, step);
    int placed = n;
    if (topped) {
        int at = b.dice.between(0, n - 1);
        double x = spot->cx() - (n - 1) * step * 0.5 + at * step;
        b.add(b.pin(x, LevelBuilder::pinY(y, 1)));
        g.y1 += kTin;
        ++placed;
    }
    b.addGroup(g, placed, "row");
    return true;
}

bool pyramid(LevelBuilder& b, const Box& zone, int n) {
    int base = n >= 6 ? 3 : 2;
    double w = (base + 1) * 0.45 + 0.25, h = base * 0.503 + 0.2;
    auto spot = b.findSpot(zone, w, h);
    if (!spot) return false;
    Box g = b.pyramid(spot->cx(), spot->y0 + 0.08, base);
    b.addGroup(g, base * (base + 1) / 2, "pyramid");
    return true;
}

bool tower(LevelBuilder& b, const Box& zone, int n) {
    // A column of tins with a lower column beside it on one side or both.
    int height = std::clamp(n - 1, 2, 4);
    int left = b.dice.between(0, 2), right = b.dice.between(left == 0 ? 1 : 0, 2);
    double step = b.dice.uniform(0.36, 0.5);
    double w = (2 * step + 0.5), h = height * 0.503 + 0.2;
    auto spot = b.findSpot(zone, w, h);
    if (!spot) return false;
    double x = spot->cx(), y = spot->y0 + 0.08;
    b.add(b.shelf(x, y, w));
    int placed = 0;
    for (int layer = 0; layer < height; ++layer, ++placed) b.add(b.pin(x, LevelBuilder::pinY(y, layer)));
    for (int layer = 0; layer < std::min(left, height - 1); ++layer, ++placed) b.add(b.pin(x - step, LevelBuilder::pinY(y, layer)));
    for (int layer = 0; layer < std::min(right, height - 1); ++layer, ++placed) b.add(b.pin(x + step, LevelBuilder::pinY(y, layer)));
    b.addGroup(*spot, placed, "tower");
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
    n = std::clamp(n, 2, 4);
    double rowW = std::max(0.8, n * 0.45 + 0.25), w = rowW + 0.35;
    double wallH = b.dice.uniform(0.9, 1.4);
    auto spot = b.findSpot(zone, w, wallH + 0.1);
    if (!spot) return false;
    double y = spot->y0 + 0.08;
    b.row(spot->x1 - rowW / 2, y, n);
    b.add(b.wall(spot->x0 + 0.1, spot->y0 + wallH / 2, wallH, "Guard Wall"));
    b.addGroup(*spot, n, "walled");
    return true;
}

bool post(LevelBuilder& b, const Box& zone, int n) {
    // A post standing on the ground or on a low shelf, tins stacked on its cap.
    int height = std::clamp(n, 1, 3);
    double postH = b.dice.uniform(0.8, 2.4);
    double h = postH + height * kTin + 0.1;
    Box low{zone.x0, -3.9 + h / 2, zone.x1, -3.9 + h / 2};
    auto spot = b.findSpot(low, 0.8, h);
    if (!spot) return false;
    double capY = -3.9 + postH;
    b.add(b.wall(spot->cx(), -3.9 + postH / 2 - 0.04, postH - 0.08, "Post"));
    b.add(b.shelf(spot->cx(), capY, 0.6, "Cap"));
    for (int i = 0; i < height; ++i) b.add(b.pin(spot->cx(), LevelBuilder::pinY(capY, i)));
    b.addGroup(*spot, height, "post");
    return true;
}

bool stacked(LevelBuilder& b, const Box& zone, int n) {
    int top = std::clamp(n / 2, 1, 3), bottom = std::clamp(n - top, 2, 4);
    double gap = b.dice.uniform(0.85, 1.2);
    double w = std::max(0.8, bottom * 0.45 + 0.25), h = gap + 0.75;
    auto spot = b.findSpot(zone, w, h);
    if (!spot) return false;
    double y = spot->y0 + 0.08;
    b.row(spot->cx(), y, bottom);
    b.row(spot->cx() + b.dice.uniform(-0.15, 0.15), y + gap, top);
    b.addGroup(*spot, top + bottom, "stacked shelves");
    return true;
}

bool hanging(LevelBuilder& b, const Box& zone, int n) {
    // Holders side by side, each pin hanging below its own: a flat flight takes them in turn.
    int count = std::clamp(n, 1, 3);
    double step = b.dice.uniform(0.8, 0.95), rise = b.dice.chance(0.5) ? b.dice.uniform(-0.3, 0.3) : 0.0;
    double w = step * count, h = 1.0 + std::abs(rise) * (count - 1);
    auto spot = b.findSpot(Box{zone.x0, std::max(zone.y0, -0.5), zone.x1, zone.y1}, w, h, 30, 0.15);
    if (!spot) return false;
    for (int i = 0; i < count; ++i) {
        double top = (rise >= 0 ? spot->y1 - rise * (count - 1 - i) : spot->y1 + rise * i) - 0.1;
        b.add(b.place("hanging_pin", spot->x0 + step * (i + 0.5), top));
        ++b.pins;
    }
    b.take(*spot);
    b.addGroup(*spot, count, "hanging");
    return true;
}

bool circling(LevelBuilder& b, const Box& zone, int) {
    // A holder going round: it sweeps 2 × width across and 2 × height up and down.
    double w = b.dice.uniform(0.3, 0.6), h = b.dice.uniform(0.15, 0.35);
    auto spot = b.findSpot(Box{zone.x0, std::max(zone.y0, -0.5), zone.x1, zone.y1}, 2 * w + 0.9, 2 * h + 1.0, 30, 0.15);
    if (!spot) return false;
    LevelBuilder::Json o = {{"name", "Orbit"},
                            {"position", {round3(spot->cx()), round3(spot->y1 - h - 0.12)}},
                            {"children", LevelBuilder::Json::array({{{"template", "moving_holder"},
                                                                     {"set",
                                                                      {{"CircularMotion.speed", round3(b.dice.uniform(0.4, 0.8))},
                                                                       {"CircularMotion.width", round3(w)},
                                                                       {"CircularMotion.height", round3(h)}}}}})}};
    b.add(std::move(o));
    ++b.pins;
    b.addGroup(*spot, 1, "circling holder");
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
