#include "tools/LevelLayout.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/FingerArea.h"
#include "engine/Math.h"
#include "tools/Formations.h"
#include "tools/LevelBuilder.h"
#include "tools/LevelSolver.h"
#include "tools/Mechanisms.h"

namespace pf {

namespace {

using Json = nlohmann::ordered_json;

constexpr double kGroundTop = -3.9;
constexpr double kBaseBelowBall = 1.1; // the slingshot's base sprite reaches this far below the ball

// Zones for the centres of pin groups: low, middle and high parts of the screen, so that the top
// 40% is used as much as the rest.
// `front` keeps room on the slingshot's side of a group for a guard (a gate, a door, a spinner).
Box zoneFor(const LevelBuilder& b, int band, double front) {
    const Box& f = b.field;
    double x0 = std::min(f.x0 + 0.5 + front, f.x1 - 0.9);
    switch (band % 3) {
    case 0: return {x0, -3.2, f.x1 - 0.4, -1.0};
    case 1: return {x0, -1.0, f.x1 - 0.4, 1.0};
    default: return {x0, 1.0, f.x1 - 0.4, 2.6};
    }
}

} // namespace

std::string LevelLayout::kind() const {
    std::string s;
    for (const auto& f : formations) s += (s.empty() ? "" : " + ") + f;
    for (const auto& m : mechanisms) s += (s.empty() ? "" : ", ") + m;
    return s;
}

bool slingshotPlaceFits(double x, double y, double maxStretch) {
    const FingerArea area = fingerArea();
    for (int a = kAimFrom; a <= kAimTo; ++a) {
        const double rad = static_cast<double>(a) * static_cast<double>(kDeg2Rad);
        Vec2 end{static_cast<float>(x - std::cos(rad) * maxStretch), static_cast<float>(y - std::sin(rad) * maxStretch)};
        if (!area.contains(end)) return false;
    }
    return true;
}

LevelLayout makeLayout(const LevelTargets& t, const std::vector<std::string>& mechanisms, int attempt, const LayoutKnobs& knobs) {
    LevelLayout out;
    out.level = std::to_string(t.level);
    out.world = t.world;
    const double d = std::clamp(knobs.difficulty, 0.0, 1.0);
    Dice place(t.seed ^ (static_cast<uint32_t>(attempt) * 0x9e3779b9u));

    bool low = std::any_of(mechanisms.begin(), mechanisms.end(), wantsLowSlingshot);
    double sx = place.uniform(-1.4, -0.95), sy = place.uniform(-2.8, -2.45);
    if (low) {
        sx = place.uniform(-1.35, -1.05);
        sy = place.uniform(-2.75, -2.5);
    } else if (place.chance(0.4)) {
        sy = place.uniform(-2.3, -0.9); // raised on a post
    }
    // Keep to the rule the slingshot is made for: a full pull in every aiming direction stays on screen.
    while (!slingshotPlaceFits(sx, sy) && sx < -0.5) sx += 0.02;
    while (!slingshotPlaceFits(sx, sy) && sy < 0) sy += 0.02;
    out.slingX = round3(sx);
    out.slingY = round3(sy);
    out.pedestal = out.slingY - kBaseBelowBall > kGroundTop + 0.3;

    LevelBuilder b(place.between(0, 1 << 30), out.slingX, out.slingY);
    b.difficulty = d;
    if (out.pedestal) {
        double top = out.slingY - kBaseBelowBall;
        b.take(Box{out.slingX - 0.3, kGroundTop, out.slingX + 0.3, top});
    }

    // One group of pins, taken by one good shot: its formation, size and guards make the level hard,
    // not pins scattered over the screen that no single shot reaches.
    // Three at least: two tins, or four in a row, stand alike in too many levels to tell apart.
    auto pinsPerGroup = [&] { return std::clamp(3 + static_cast<int>(std::lround(d * 2.0)) + b.dice.between(-1, 2), 3, 7); };

    std::vector<std::string> owners, guards;
    for (const auto& m : mechanisms) (bringsPins(m) ? owners : guards).push_back(m);
    // A machine with a room at a fixed place first: the others fit round it.
    std::stable_partition(owners.begin(), owners.end(), wantsLowSlingshot);
    bool complete = true;
    for (const auto& m : owners) {
        bool ok = false;
        for (int k = 0; k < 3 && !ok; ++k) ok = addMechanism(b, m, -1, pinsPerGroup());
        if (ok) {
            out.mechanisms.push_back(m);
        } else {
            complete = false;
        }
    }
    // A formation when no machine brought pins, anywhere from the ground to the top of the screen.
    const auto& kinds = formationKinds(d);
    if (!guards.empty()) b.widest = 1.0;
    for (int tries = 0; b.groups.empty() && tries < 16; ++tries) {
        std::string kind = kinds[static_cast<size_t>(b.dice.between(0, static_cast<int>(kinds.size()) - 1))];
        // Drawn one by one, in the order g++ took them from the call's arguments (the levels' order).
        const int pins = pinsPerGroup();
        const Box zone = zoneFor(b, b.dice.between(0, 2), guards.empty() ? 0.0 : 1.0);
        addFormation(b, kind, zone, pins);
    }
    if (b.groups.empty()) addFormation(b, "row", b.field, 3);
    for (const auto& m : guards) {
        bool ok = false;
        for (int g = 0; g < static_cast<int>(b.groups.size()) && !ok; ++g) ok = addMechanism(b, m, g, 0);
        if (ok) {
            out.mechanisms.push_back(m);
        } else {
            complete = false;
        }
    }
    // A harder level puts a bomb or two in the way as well when it has room.
    if (d > 0.8 && std::find(out.mechanisms.begin(), out.mechanisms.end(), "bomb") == out.mechanisms.end() && b.dice.chance(d - 0.6))
        addMechanism(b, "bomb", 0, 0);

    for (const auto& g : b.groups) out.formations.push_back(g.formation);
    out.objects = std::move(b.objects);
    out.pins = b.pins;
    out.groups = static_cast<int>(b.groups.size());
    {
        double x = 0, y = 0, n = 0;
        for (const auto& g : b.groups) {
            x += g.box.cx() * g.pins;
            y += g.box.cy() * g.pins;
            n += g.pins;
        }
        if (n > 0) out.aim = std::atan2(y / n - out.slingY, x / n - out.slingX) / static_cast<double>(kDeg2Rad);
    }
    // An easy level gives the most balls; the others vary, so that stars mean something.
    out.balls = t.easy ? t.maxBalls : b.dice.between(t.minBalls, t.maxBalls);
    out.complete = complete;
    return out;
}

std::string sceneJson(const LevelLayout& l) {
    std::vector<Json> objects;
    objects.push_back({{"name", kGeneratedMarker}});
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"position", {0, 0, -10}},
                       {"components", Json::array({{{"type", "Camera"}, {"background", l.world.camera}}})}});
    objects.push_back({{"template", "level_base"},
                       {"set", {{"Background/SpriteRenderer.picture", l.world.background}, {"Background/Background.byPosition", false}}}});
    objects.push_back({{"name", "Game Manager"},
                       {"tag", "GameManager"},
                       {"components", Json::array({{{"type", "GameManagerNew"},
                                                    {"noOfBalls", l.balls},
                                                    {"popupDelay", 2},
                                                    {"confetti", "confetti"}}})}});
    if (l.pedestal) {
        double top = l.slingY - kBaseBelowBall, h = top - kGroundTop;
        objects.push_back({{"template", "wall"},
                           {"name", "Pedestal"},
                           {"position", {l.slingX, round3(kGroundTop + h / 2)}},
                           {"set", {{"BoxCollider2D.size", {0.36, round3(h)}}, {"SpriteRenderer.size", {0.36, round3(h)}}}}});
    }
    objects.push_back({{"template", "slingshot"}, {"position", {l.slingX, l.slingY}}});
    for (const auto& o : l.objects) objects.push_back(o);
    objects.push_back({{"template", "hud"}});

    std::string text = fmt::format("{{\n  \"name\": {},\n  \"objects\": [\n", Json(l.level).dump());
    for (size_t i = 0; i < objects.size(); ++i)
        text += "    " + objects[i].dump() + (i + 1 < objects.size() ? ",\n" : "\n");
    text += "  ]\n}\n";
    return text;
}

} // namespace pf
