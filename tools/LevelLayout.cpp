/*
 * Turns a level number and an attempt into a slingshot layout, and a layout into the text of a
 * scene file. The two numbers seed one random engine, from which makeLayout draws a shape and its
 * measures; Builder then turns shelves and rows into rounded coordinates collected in the layout.
 * Shelves are placed before their tins, because tin positions are worked out from the shelf as it
 * was finally clamped. sceneJson draws nothing at random and only writes out what the layout
 * holds.
 */
#include "tools/LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace pf {

namespace {

using Json = nlohmann::ordered_json;

// Tin sizes and spacing, as the pin and shelf templates have them.
constexpr double kShelfHalfThickness = 0.08;
constexpr double kPinHalfHeight = 0.25;
constexpr double kPinGap = 0.003; // settles onto the shelf instead of starting inside it
constexpr double kPinStep = 0.45;
// One tin's full height plus the gap: 2 * 0.25 + 0.003. It has to follow kPinHalfHeight and
// kPinGap, or stacked tins overlap or float.
constexpr double kLayerStep = 0.503;
constexpr double kShelfMargin = 0.25;
// Where shelves may go: right of the slingshot's lane. The shapes below keep every tin under the HUD's
// info panel (tops below y = 3.2).
constexpr double kMinX = -0.55, kMaxX = 2.65;
// Where every level has its slingshot.
constexpr double kSlingshotX = -1.2, kSlingshotY = -2.6;

// All draws come from one engine in sequence, so adding, removing or reordering a draw changes
// what later draws of the same layout give.
class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(engine_); }
    int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(engine_); }
    bool chance(double p) { return uniform(0, 1) < p; }

private:
    std::mt19937 engine_;
};

// Three decimals keep the scene file's numbers short: 1.23456 becomes 1.235.
double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

struct Builder {
    LevelLayout& out;
    Dice& dice;

    // Centre height of a tin, with layer 0 standing on the shelf. For a shelf at y = 0, layer 0 is
    // at 0.08 + 0.25 + 0.003 = 0.333 and layer 1 at 0.836.
    double pinY(double shelfY, int layer) const {
        return shelfY + kShelfHalfThickness + kPinHalfHeight + kPinGap + static_cast<double>(layer) * kLayerStep;
    }
    /// A shelf whose centre is clamped so that it stays in the pins' part of the screen.
    LevelLayout::Shelf shelf(double x, double y, int pinsWide) {
        // Three tins need 3 * 0.45 + 0.25 = 1.6; a single one would give 0.7 and gets the minimum
        // of 0.8.
        double width = std::max(0.8, static_cast<double>(pinsWide) * kPinStep + kShelfMargin);
        double half = width * 0.5;
        // The range must not turn empty: it is 3.2 wide, and the widest shelf, for five tins,
        // takes 2.5. A shelf of 1.6 can have its centre from 0.25 to 1.85.
        x = std::clamp(x, kMinX + half, kMaxX - half);
        LevelLayout::Shelf s{round3(x), round3(y), round3(width)};
        out.shelves.push_back(s);
        return s;
    }
    void row(const LevelLayout::Shelf& s, int n, int layer = 0, double shift = 0) {
        // Centres the row on the shelf: three tins stand at -0.45, 0 and 0.45 from its middle.
        double first = s.x + shift - static_cast<double>(n - 1) * kPinStep * 0.5;
        for (int i = 0; i < n; ++i)
            out.pins.push_back({round3(first + static_cast<double>(i) * kPinStep), round3(pinY(s.y, layer))});
    }
    void pyramid(const LevelLayout::Shelf& s, int base) {
        // Each layer has one tin less and is centred again, which moves it half a step, so every
        // upper tin rests across two below. A base of 3 gives 3 + 2 + 1 tins.
        for (int layer = 0; layer < base; ++layer) row(s, base - layer, layer);
    }
    void tower(const LevelLayout::Shelf& s, double dx, int height) {
        for (int layer = 0; layer < height; ++layer)
            out.pins.push_back({round3(s.x + dx), round3(pinY(s.y, layer))});
    }
    void hanging(double x, double y) { out.hangingPins.push_back({round3(x), round3(y)}); }
};

} // namespace

LevelLayout makeLayout(int level, int attempt) {
    LevelLayout out;
    out.level = std::to_string(level);
    // Level 1 gives seed 7936 at attempt 0 and 112665 at attempt 1, so a retry draws a different
    // layout.
    Dice dice(static_cast<uint32_t>(level) * 7919u + static_cast<uint32_t>(attempt) * 104729u + 17u);
    Builder b{out, dice};
    // How much a level may hold grows over the first hundred levels; retries scale it back.
    double grow = std::min(1.0, static_cast<double>(level) / 100.0) * std::max(0.0, 1.0 - 0.25 * static_cast<double>(attempt));
    // Level 50 has grow 0.5 at attempt 0, hence 4 tins; level 100 gets 5. From attempt 4 on grow
    // is 0, which leaves 3.
    int maxWide = 3 + static_cast<int>(std::round(grow * 2)); // 3 to 5 tins side by side

    // The order must match the cases below. Levels under 12 draw from the first three only, and
    // "high shelf" is the default case.
    const char* kinds[] = {"row", "pyramid", "two shelves", "stairs", "tower", "hanging", "high shelf"};
    int kindCount = level < 12 ? 3 : 7;
    // From the fifth attempt on, the simplest shape is taken without a draw.
    int kind = attempt >= 4 ? 0 : dice.between(0, kindCount - 1);
    out.kind = kinds[kind];
    switch (kind) {
    case 0: { // one shelf, one row of tins
        int n = dice.between(2, maxWide);
        auto s = b.shelf(dice.uniform(0.6, 1.9), dice.uniform(-2.4, 0.6), n);
        b.row(s, n);
        break;
    }
    case 1: { // a pyramid
        int base = dice.between(2, std::min(3, maxWide));
        // One tin wider than the base, so the pyramid has room at both sides.
        auto s = b.shelf(dice.uniform(0.8, 1.8), dice.uniform(-2.4, 0.0), base + 1);
        b.pyramid(s, base);
        break;
    }
    case 2: { // two shelves, one above the other, set apart sideways
        int n1 = dice.between(2, std::min(4, maxWide)), n2 = dice.between(1, std::min(3, maxWide));
        double y1 = dice.uniform(-2.6, -1.0);
        // At least 1.7 apart: tins on the lower shelf reach about 0.58 above its centre, well
        // below the upper one.
        double y2 = y1 + dice.uniform(1.7, 2.8);
        bool lowLeft = dice.chance(0.5);
        auto s1 = b.shelf(lowLeft ? dice.uniform(0.3, 1.0) : dice.uniform(1.4, 2.2), y1, n1);
        auto s2 = b.shelf(lowLeft ? dice.uniform(1.4, 2.2) : dice.uniform(0.3, 1.0), y2, n2);
        b.row(s1, n1);
        b.row(s2, n2);
        break;
    }
    case 3: { // a staircase of small shelves
        int steps = dice.between(2, 3);
        bool up = dice.chance(0.6);
        double y0 = dice.uniform(-2.5, -1.4);
        for (int i = 0; i < steps; ++i) {
            // Spreads the steps evenly: two stand at 0.1 and 1.25, three at 0.1, 0.87 and 1.63.
            double x = 0.1 + static_cast<double>(i) * (2.3 / static_cast<double>(steps));
            // The rise is drawn anew for each shelf and multiplied by its step, so step 2 lies 2.0
            // to 2.8 above y0. Going down only reverses the step numbers.
            double y = y0 + static_cast<double>(up ? i : steps - 1 - i) * dice.uniform(1.0, 1.4);
            int n = dice.between(1, 2);
            auto s = b.shelf(x, y, n);
            b.row(s, n);
        }
        break;
    }
    case 4: { // a tower with neighbours
        int height = dice.between(2, 3);
        auto s = b.shelf(dice.uniform(0.9, 1.7), dice.uniform(-2.5, -0.6), 3);
        b.tower(s, 0, height);
        // Each side gets its single tin by its own draw, so the tower may have none, one or two
        // neighbours.
        if (dice.chance(0.7)) b.tower(s, -kPinStep, 1);
        if (dice.chance(0.7)) b.tower(s, kPinStep, 1);
        break;
    }
    case 5: { // pins hanging from holders over a low row
        int hung = dice.between(1, 2);
        for (int i = 0; i < hung; ++i)
            b.hanging(dice.uniform(0.3, 2.3), i == 0 ? dice.uniform(0.6, 1.6) : dice.uniform(2.0, 2.9));
        int n = dice.between(2, std::min(3, maxWide));
        auto s = b.shelf(dice.uniform(0.8, 1.9), dice.uniform(-2.6, -1.6), n);
        b.row(s, n);
        break;
    }
    default: { // a high shelf that wants a lob
        int n = dice.between(2, std::min(4, maxWide));
        auto s = b.shelf(dice.uniform(0.5, 1.9), dice.uniform(1.0, 2.4), n);
        b.row(s, n);
        // The extra low row grows likelier with the level: a chance of 0.26 at level 12 and 0.7
        // from level 100, both at attempt 0.
        if (dice.chance(0.5 * grow + 0.2)) {
            // Goes to the side away from the high shelf, judged by that shelf's clamped place.
            auto low = b.shelf(s.x < 1.2 ? 1.9 : 0.6, dice.uniform(-2.4, -1.2), 2);
            b.row(low, 2);
        }
        break;
    }
    }
    return out;
}

std::string sceneJson(const LevelLayout& l) {
    std::vector<Json> objects;
    // Must stay first: mayOverwrite looks at the first object only, and without the marker there
    // the generator would take its own scene for a hand-made one.
    objects.push_back({{"name", kGeneratedMarker}});
    // Braces holding name and value pairs become a JSON object; Json::array keeps "components" a
    // list even with one entry.
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"position", {0, 0, -10}},
                       {"components", Json::array({{{"type", "Camera"}, {"background", "#8ec8eb"}}})}});
    objects.push_back({{"template", "level_base"}});
    objects.push_back({{"name", "Game Manager"},
                       {"tag", "GameManager"},
                       {"components", Json::array({{{"type", "GameManagerNew"},
                                                    {"noOfBalls", l.balls},
                                                    {"popupDelay", 2},
                                                    {"confetti", "confetti"}}})}});
    objects.push_back({{"template", "slingshot"}, {"position", {kSlingshotX, kSlingshotY}}});
    // Collider and picture get the same size. The 0.16 is twice kShelfHalfThickness, on which pinY
    // builds, so the two change together.
    for (auto& s : l.shelves)
        objects.push_back({{"template", "shelf"},
                           {"position", {s.x, s.y}},
                           {"set", {{"BoxCollider2D.size", {s.width, 0.16}}, {"SpriteRenderer.size", {s.width, 0.16}}}}});
    for (auto& p : l.pins) objects.push_back({{"template", "pin"}, {"name", "Pin"}, {"position", {p.x, p.y}}});
    for (auto& p : l.hangingPins) objects.push_back({{"template", "hanging_pin"}, {"position", {p.x, p.y}}});
    objects.push_back({{"template", "hud"}});

    // Doubled braces print as single ones, and dump() adds the quotes around the level's name.
    std::string text = fmt::format("{{\n  \"name\": {},\n  \"objects\": [\n", Json(l.level).dump());
    // One object per line keeps the file readable; the last one gets no comma, as JSON forbids it.
    for (size_t i = 0; i < objects.size(); ++i)
        text += "    " + objects[i].dump() + (i + 1 < objects.size() ? ",\n" : "\n");
    text += "  ]\n}\n";
    return text;
}

} // namespace pf
