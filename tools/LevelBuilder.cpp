#include "tools/LevelBuilder.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
// Tin and shelf sizes as their templates have them.
constexpr double kShelfHalfThickness = 0.08;
constexpr double kPinHalfHeight = 0.25;
constexpr double kPinGap = 0.003; // settles onto the shelf instead of starting inside it
constexpr double kLayerStep = 0.503;
constexpr double kPinHalfWidth = 0.15;
// The field: the HUD's info panel covers the screen above y = 3.2; the ground's top is at -3.9 and a
// tin that reaches the strip just above it counts as down.
constexpr double kFieldTop = 3.15, kFieldBottom = -3.55, kFieldRight = 2.7;
} // namespace

double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

LevelBuilder::LevelBuilder(uint32_t seed, double x, double y)
    : dice(seed), slingX(x), slingY(y), field{x + 0.75, kFieldBottom, kFieldRight, kFieldTop} {
    // The slingshot, its pull and the first stretch of every flight stay clear.
    taken_.push_back({x - 1.6, y - 1.6, x + 0.7, y + 0.9});
}

double LevelBuilder::pinY(double shelfY, int layer) {
    return shelfY + kShelfHalfThickness + kPinHalfHeight + kPinGap + static_cast<double>(layer) * kLayerStep;
}

bool LevelBuilder::free(const Box& b, double margin) const {
    if (b.x0 < field.x0 - 1e-9 || b.x1 > field.x1 + 1e-9 || b.y0 < field.y0 - 1e-9 || b.y1 > field.y1 + 1e-9) return false;
    return std::none_of(taken_.begin(), taken_.end(), [&](const Box& t) { return t.overlaps(b, margin); });
}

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

LevelBuilder::Json LevelBuilder::pin(double x, double y) {
    ++pins;
    take(Box::around(x, y, 2 * kPinHalfWidth, 2 * kPinHalfHeight));
    return {{"template", "pin"}, {"name", "Pin"}, {"position", {round3(x), round3(y)}}};
}

LevelBuilder::Json LevelBuilder::place(const std::string& templ, double x, double y) {
    return {{"template", templ}, {"position", {round3(x), round3(y)}}};
}

Box LevelBuilder::row(double x, double y, int n, double step) {
    double width = std::max(0.8, static_cast<double>(n) * step + 0.25);
    add(shelf(x, y, width));
    double first = x - static_cast<double>(n - 1) * step * 0.5;
    for (int i = 0; i < n; ++i) add(pin(first + static_cast<double>(i) * step, pinY(y)));
    return {x - width / 2, y - 0.08, x + width / 2, pinY(y) + kPinHalfHeight};
}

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

void LevelBuilder::addGroup(const Box& b, int pinsInIt, const std::string& formation) {
    groups.push_back({b, pinsInIt, formation});
    take(b);
}

} // namespace pf
