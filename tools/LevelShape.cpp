/*
 * Reduces a scene to a set of mechanism names and the places of its tins, then compares two such
 * shapes. A recursive walk carries a transform down the object tree and fills both collections as
 * it goes. levelShapeOf then derives the centred formation and the height range from the collected
 * tins. Both comparisons go through one matching function: the formation check feeds it centred
 * points, the twin check world positions.
 */
#include "tools/LevelShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <fmt/format.h>

#include "engine/AssetCache.h"
#include "engine/Assets.h"
#include "engine/Registry.h"

namespace pf {

namespace {

/// Mechanisms by the template that places them.
const std::map<std::string, std::string> kByTemplate = {
    {"bomb", "bombs"},
    {"bubble", "bubble"},
    {"cannon_left", "cannon"},
    {"cannon_right", "cannon"},
    {"laser_blinking", "laser"},
    {"laser_steady", "laser"},
    {"magnet", "magnet"},
    {"teleport_end_a", "teleport"},
    {"teleport_end_b", "teleport"},
    {"switch", "switch"},
    {"flipper", "flipper"},
    {"bouncer", "bouncer"},
    {"fan", "fan"},
    {"delayed_platform", "delayed platform"},
    {"lift", "lift"},
    {"pingpong_platform", "door"},
    {"spinner", "spinner"},
    {"rope_plank", "rope"},
    {"rope_crate", "rope"},
    {"pendulum", "rope"},
    {"moving_holder", "moving holder"},
    {"moving_platform", "moving platform"},
    {"hanging_pin", "hanging holder"},
    {"chained_pin", "chained tin"},
};

/// The same, by behaviour, for objects authored without a template.
const std::map<std::string, std::string> kByBehaviour = {
    {"Bomb", "bombs"},
    {"Bubble", "bubble"},
    {"Cannon", "cannon"},
    {"Laser", "laser"},
    {"MagnetSpriteChange", "magnet"},
    {"Teleport", "teleport"},
    {"TeleportCollision", "teleport"},
    {"ButtonLvl4", "switch"},
    {"Flipper", "flipper"},
    {"Bounce", "bouncer"},
    {"AreaEffector2D", "fan"},
    {"MovingPlatform", "delayed platform"},
    {"MovingSpeed", "lift"},
    {"MovingPlatform1", "door"},
    {"TriangleRotator", "spinner"},
    {"DistanceJointLineRender", "rope"},
    {"DistanceJoint2Points", "rope"},
    {"LineRenderScript", "rope"},
    {"TrignometricMovement", "swaying shelf"},
};

// Applies scale first, then rotation, then translation. With scale (2, 1), angle 90° and at (5,
// 0), the point (1, 0) becomes (2, 0), then (0, 2), and ends at (5, 2).
struct Frame {
    Vec2 at{};
    float angle = 0; ///< radians
    Vec2 scale{1, 1};
    [[nodiscard]] Vec2 apply(Vec2 p) const {
        Vec2 s{p.x * scale.x, p.y * scale.y};
        float c = std::cos(angle), n = std::sin(angle);
        return {at.x + s.x * c - s.y * n, at.y + s.x * n + s.y * c};
    }
};

// Visits an object before its children, so tins are collected in file order. The mechanism set
// absorbs repeats: a rope_plank and a pendulum leave a single "rope".
void walk(const ObjectDef& o, const Frame& parent, std::set<std::string>& mechanisms, std::vector<Vec2>& tins) {
    Frame f;
    // The object's own position goes through the parent's frame only; its own rotation and scale
    // affect just its children.
    f.at = parent.apply(o.position.xy());
    f.angle = parent.angle + o.rotation.z * kDeg2Rad;
    f.scale = {parent.scale.x * o.scale.x, parent.scale.y * o.scale.y};
    if (auto t = kByTemplate.find(o.templateName); t != kByTemplate.end()) mechanisms.insert(t->second);
    // A flag rather than a push inside the loop, so an object counts as one tin however many
    // matching components it has.
    bool tin = false;
    for (const ComponentDef& c : o.components) {
        if (!c.type) continue;
        if (c.type->name == "Pins") tin = true;
        // An object with a template name is judged by that name alone, even when the name is not
        // in kByTemplate.
        if (o.templateName.empty())
            if (auto b = kByBehaviour.find(c.type->name); b != kByBehaviour.end()) mechanisms.insert(b->second);
    }
    // A hoop counts pins of the bonus scenes; it is no tin of a level.
    if (tin && o.templateName != "hoop") tins.push_back(f.at);
    for (const ObjectDef& child : o.children) walk(child, f, mechanisms, tins);
}

Vec2 centroid(const std::vector<Vec2>& ps) {
    Vec2 c{};
    for (Vec2 p : ps) c = c + p;
    return ps.empty() ? c : c / static_cast<float>(ps.size());
}

/// The largest distance of a matching of two equally long point lists, closest pairs matched first.
float matchedDistance(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    // Two empty lists also give infinity, so levels without tins never match each other.
    if (a.size() != b.size() || a.empty()) return std::numeric_limits<float>::infinity();
    struct Pair {
        float d;
        size_t i, j;
    };
    std::vector<Pair> pairs;
    pairs.reserve(a.size() * b.size());
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) pairs.push_back({distance(a[i], b[j]), i, j});
    // The indices break ties between equal distances, which keeps the matching the same from run
    // to run.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
        return std::tie(x.d, x.i, x.j) < std::tie(y.d, y.i, y.j);
    });
    std::vector<char> usedA(a.size(), 0), usedB(b.size(), 0);
    float worst = 0;
    size_t matched = 0;
    // Greedy, so the result can exceed that of the best pairing: for x = 0, 1 against 1, 2 the two
    // 1s pair first at 0, leaving 0 with 2 and a result of 2.
    for (const Pair& p : pairs) {
        if (usedA[p.i] || usedB[p.j]) continue;
        usedA[p.i] = usedB[p.j] = 1;
        worst = std::max(worst, p.d);
        if (++matched == a.size()) break;
    }
    return worst;
}

} // namespace

bool LevelShape::uses(const std::string& mechanism) const {
    // The binary search needs mechanisms sorted; levelShapeOf ensures this by copying from a
    // std::set.
    return std::binary_search(mechanisms.begin(), mechanisms.end(), mechanism);
}

LevelShape levelShapeOf(const SceneDef& scene) {
    std::set<std::string> mechanisms;
    LevelShape s;
    for (const ObjectDef& o : scene.objects) walk(o, Frame{}, mechanisms, s.tins);
    s.mechanisms.assign(mechanisms.begin(), mechanisms.end());
    const Vec2 c = centroid(s.tins);
    for (Vec2 p : s.tins) s.formation.push_back(p - c);
    // Makes the signature independent of the file's object order. Since tins keeps that order, the
    // same index in tins and formation need not mean the same tin.
    std::sort(s.formation.begin(), s.formation.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Without tins, minmax_element would return end iterators that must not be dereferenced.
    if (!s.tins.empty()) {
        auto [lo, hi] = std::minmax_element(s.tins.begin(), s.tins.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
        s.lowest = lo->y;
        s.highest = hi->y;
    }
    return s;
}

LevelShape readLevelShape(AssetCache& assets, const std::string& scenePath) {
    return levelShapeOf(assets.scene(scenePath));
}

// Tins at (0, 0) and (1, 0) have their centroid at (0.5, 0) and give "2:-5,0;5,0"; no tins give
// "0:". Because of the rounding, formations that sameFormation accepts can still differ in this
// text.
std::string formationSignature(const LevelShape& shape) {
    std::string s = std::to_string(shape.formation.size()) + ":";
    for (size_t i = 0; i < shape.formation.size(); ++i) {
        Vec2 p = shape.formation[i];
        s += fmt::format("{}{},{}", i ? ";" : "", static_cast<int>(std::lround(p.x * 10)),
                         static_cast<int>(std::lround(p.y * 10)));
    }
    return s;
}

float formationDistance(const LevelShape& a, const LevelShape& b) { return matchedDistance(a.formation, b.formation); }

bool sameFormation(const LevelShape& a, const LevelShape& b, float tolerance) {
    return formationDistance(a, b) <= tolerance;
}

// Works on world positions, so a formation moved as a whole by one unit is still the same
// formation but no twin.
bool areTwins(const LevelShape& a, const LevelShape& b) { return matchedDistance(a.tins, b.tins) <= kTwinDistance; }

} // namespace pf
