#include "tools/Mechanisms.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

namespace pf {

namespace {

using Json = LevelBuilder::Json;

// Pins stacked on a room's floor somewhere between `left` and `right` (their centres), no higher than
// `maxHeight`, columns standing on blocks now and then (`headroom` above the floor at most): how many
// it stood.
int pinRow(LevelBuilder& b, double left, double right, int n, double floorY, int maxHeight = 3, double headroom = 0) {
    auto pins = b.stackPins(n, right - left, maxHeight);
    if (headroom > 0) b.raiseColumns(pins, b.raiseChance(), headroom);
    const double half = LevelBuilder::stackSpan(pins) / 2;
    const double x = b.dice.uniform(left + half, std::max(left + half, right - half));
    b.standStack(x, floorY, pins);
    return static_cast<int>(pins.size());
}

// A plank wide enough for the pins on it, and a little more (measured where the scene puts them).
double plankWidth(const std::vector<LevelBuilder::StackedPin>& pins) {
    double lo = 0, hi = 0;
    for (const auto& p : pins) {
        lo = std::min(lo, round3(p.x));
        hi = std::max(hi, round3(p.x));
    }
    return std::max(1.3, hi - lo + 0.55);
}

// Pins standing on a moving plank: children of it, placed relative to its middle.
Json plankPins(LevelBuilder& b, const std::vector<LevelBuilder::StackedPin>& pins) {
    Json kids = Json::array();
    for (const auto& p : pins) {
        // A block on the plank is a part of it and moves with it.
        if (p.layer == 0 && p.raise > 0) kids.push_back(LevelBuilder::block(p.x, 0, p.raise));
        kids.push_back({{"template", "pin"}, {"name", "Pin"}, {"position", {round3(p.x), round3(LevelBuilder::pinY(p.raise, p.layer))}}, {"set", {{"Pins.movingPlatform", true}}}});
    }
    b.pins += static_cast<int>(pins.size());
    return kids;
}

Json holder(LevelBuilder& b, double x, double y) {
    ++b.pins;
    b.take(Box::around(x, y - 0.35, 0.8, 0.95));
    return {{"template", "hanging_pin"}, {"position", {round3(x), round3(y)}}, {"name", "Holder"}};
}

// A tin hangs about this far below its holder: the next holder up hangs clear of it.
constexpr double kLeastRise = 0.85;

// The rise to the next of a shaft's holders one above another, from one at `y` with `left` rises still
// to come, the highest no higher than `top`: farther apart in a harder level.
double holderStep(LevelBuilder& b, int left, double y, double top) {
    const double apart = 0.85 + 0.25 * b.difficulty;
    const double most = std::max(kLeastRise + 0.05, std::min(apart, (top - y) / std::max(1, left)));
    return b.dice.uniform(kLeastRise, most);
}

// How many holders a machine's shaft hangs: three at least (two, one above the other, are the
// teaching levels' own formation), up to `more` more in a harder level.
int machineHolders(LevelBuilder& b, int more) { return b.dice.between(3, 3 + static_cast<int>(std::lround(more * b.difficulty))); }

// The highest the first of `n` holders may hang so that the last, each at least the least rise above
// the one before, still hangs no higher than `top`.
double lowestFirst(int n, double top) { return top - (kLeastRise + 0.05) * (n - 1); }

/// A machine whose parts keep the places the teaching level gives them: it goes in only if all of
/// `room` is still free (the field's edges do not count, the machine knows its own way round them).
bool roomFor(LevelBuilder& b, const Box& room, std::optional<Box> roof = std::nullopt) {
    Box inField{std::max(room.x0, b.field.x0), std::max(room.y0, b.field.y0), std::min(room.x1, b.field.x1),
                std::min(room.y1, b.field.y1)};
    return b.free(inField, 0.05) && (!roof || b.clear(*roof, 0.1));
}

int uniqueId(LevelBuilder& b) { return static_cast<int>(b.objects.size()); }

// ---- mechanisms that bring their own pins ----

bool hanging(LevelBuilder& b, int pins) {
    // Holders side by side (or stepping up), so that one flight can take every pin.
    // Each at a gap and a height of its own.
    int count = std::clamp(pins, 3, 4);
    const auto row = b.holderRow(count, count < 4 ? 1.25 : 0.95, 0.7);
    double w = row.back().x + 0.8, h = 1.7;
    auto spot = b.findSpot({b.field.x0 + 0.3, 0.2, b.field.x1 - 0.4, 2.4}, w, h, 40, 0.15);
    if (!spot) return false;
    for (const auto& hold : row) b.add(holder(b, spot->x0 + 0.4 + hold.x, spot->y1 - 0.12 - hold.drop));
    b.take(*spot);
    b.addGroup(*spot, count, "hanging");
    return true;
}

bool cannon(LevelBuilder& b, int pins) {
    // A room the ball cannot enter: its cannon, started by the switch on the roof, clears it.
    // Its wall at a place of its own (the cannon keeps to the right), so that no two rooms are alike.
    double dy = b.dice.uniform(0.0, 1.8), floorY = -3.3 + dy, roofY = floorY + 2.1, shift = b.dice.uniform(-0.3, 0.45);
    Box room{0.1 + shift, floorY - 0.1, 2.8, roofY + 0.35};
    if (!roomFor(b, room)) return false;
    b.add(b.shelf((0.4 + shift + 3.8) / 2, roofY, 3.4 - shift, "Roof"));
    b.add(b.wall(0.5 + shift, floorY + 0.85, 1.7, "Room Wall"));
    b.add(b.shelf((0.5 + shift + 3.8) / 2, floorY, 3.3 - shift, "Room Floor"));
    int id = uniqueId(b);
    Json c = b.place("cannon_left", 2.3, floorY + 0.32);
    c["id"] = fmt::format("cannon{}", id);
    c["name"] = "Cannon";
    c["set"] = {{"Cannon.interval", round3(b.dice.uniform(0.9, 1.3))}, {"Cannon.power", b.dice.between(38, 44) * 10}};
    b.add(std::move(c));
    // The switch on the roof, farther along it for a harder level; an easy level may have it on the
    // room's wall, facing the slingshot.
    const bool onWall = b.dice.uniform(0, 1) > 0.35 + b.difficulty;
    Json s = onWall ? b.place("switch", 0.29 + shift, floorY + b.dice.uniform(0.6, 1.3))
                    : b.place("switch", std::min(2.3, 1.0 + shift + 1.3 * b.difficulty * b.dice.uniform(0.3, 1.0)), roofY + 0.18);
    if (onWall) s["rotation"] = 90;
    s["name"] = "Switch";
    s["set"] = {{"ButtonLvl4.target", fmt::format("cannon{}", id)}, {"ButtonLvl4.cannonStart", true}};
    b.add(std::move(s));
    // No higher than two: the cannon's balls fly low. An easy level has few, all its balls clear
    // before the next ball has waited long (stood in a row or not: a row of three alone is the room
    // every easy cannon level had).
    const bool easy = b.difficulty < 0.4;
    int n = pinRow(b, 0.8 + shift, 1.8, std::clamp(pins + b.dice.between(-1, 1), 3, easy ? 4 : 6), floorY, 2);
    b.addGroup(room, n, "cannon room");
    return true;
}

bool teleport(LevelBuilder& b, int pins) {
    // A closed box: the only way in is through the teleport.
    // The box at a place and size of its own (its right wall stays at the screen's edge).
    double dy = b.dice.uniform(-0.4, 1.2), floorY = -0.2 + dy, roofY = floorY + b.dice.uniform(1.5, 1.9);
    double left = b.dice.uniform(0.45, 0.9), shift = left - 0.55;
    Box room{left, floorY - 0.1, 2.9, roofY + 0.1};
    if (!roomFor(b, room)) return false;
    // The way in: near the slingshot and low for an easy level, farther off for a hard one.
    double ax = b.dice.uniform(-0.1, 0.6) + 1.6 * b.difficulty * b.dice.uniform(0.5, 1.0), ay = b.dice.uniform(-3.0, -1.9);
    if (b.dice.uniform(0, 1) < 1.2 * b.difficulty - 0.3) {
        // A hard level hangs the way in up in the air, left of the box.
        ax = b.dice.uniform(-0.05, 0.07);
        ay = b.dice.uniform(-1.0, 2.6);
    }
    Box entry = Box::around(ax, ay, 0.8, 0.5);
    if (!b.free(entry, 0.1)) return false;
    b.take(entry);
    int id = uniqueId(b);
    Json t = {{"name", "Teleport"},
              {"components", Json::array({{{"type", "Teleport"}, {"A", fmt::format("endA{}", id)}, {"B", fmt::format("endB{}", id)}, {"disabledTime", 0.5}}})},
              {"children", Json::array({{{"template", "teleport_end_a"}, {"id", fmt::format("endA{}", id)}, {"position", {round3(ax), round3(ay)}}, {"rotation", 0}},
                                        {{"template", "teleport_end_b"}, {"id", fmt::format("endB{}", id)}, {"position", {round3(1.05 + shift), round3(floorY + 0.55)}}, {"rotation", -80}}})}};
    b.add(std::move(t));
    const double boxX = (left + 0.05 + 2.9) / 2, boxW = 2.85 - left, wallH = roofY - floorY + 0.16;
    b.add(b.shelf(boxX, floorY, boxW, "Box Floor"));
    b.add(b.shelf(boxX, roofY, boxW, "Box Roof"));
    b.add(b.wall(left + 0.13, (floorY + roofY) / 2, wallH, "Box Wall"));
    b.add(b.wall(2.82, (floorY + roofY) / 2, wallH, "Box Wall"));
    // More of them in a harder level: a ball through the teleport no longer clears them all.
    int n = pinRow(b, 1.5 + shift, 2.55, std::clamp(pins + b.dice.between(-1, 1), 3, 3 + static_cast<int>(std::lround(2 * b.difficulty))), floorY, 2,
                   roofY - floorY - 0.3);
    b.addGroup(room, n, "teleport box");
    return true;
}

bool flipper(LevelBuilder& b, int) {
    // A chimney closed on every side but a mouth in its left wall: a ball that flies in through it comes
    // to lie on the flipper, and a tap kicks it up to the pins, which no shot from the slingshot reaches.
    // The mouth is what a shot aims for, a narrower one in a harder level, at a height of its own.
    const double dx = b.dice.uniform(-0.3, 0.9), left = 0.2 + dx, right = 1.6 + dx, lidY = 3.15, foot = -3.45;
    const double mouthH = 0.85 - 0.35 * b.difficulty + b.dice.uniform(-0.05, 0.05);
    const double mouthLow = b.dice.uniform(-2.75, -1.2 - mouthH);
    Box room{-0.2 + dx, -3.6, 1.7 + dx, 2.6};
    if (!roomFor(b, room)) return false;
    Json f = b.place("flipper", 0.9 + dx, -3.2);
    f["name"] = "Flipper";
    f["set"] = {{"Paddle/HingeJoint2D.lowerAngle", -30}, {"Paddle/HingeJoint2D.upperAngle", 8}, {"Tap Pad/Flipper.power", b.dice.between(28, 50) * 100}};
    b.add(std::move(f));
    b.add(b.wall(left, (foot + mouthLow) / 2, mouthLow - foot, "Stopper"));
    b.add(b.wall(right, (-2.95 + lidY) / 2, lidY + 2.95, "Chimney"));
    b.add(b.wall(left, (mouthLow + mouthH + lidY) / 2, lidY - mouthLow - mouthH, "Chimney"));
    b.add(b.shelf((left + right) / 2, lidY, right - left + 0.16, "Lid"));
    // Two or three: the one kick from rest, the same every time, must take them all, which it seldom
    // does of more.
    const int n = b.dice.between(2, 3);
    double y = std::min(b.dice.uniform(0.5, 0.9), lowestFirst(n, 2.9));
    for (int i = 0; i < n; ++i, y += holderStep(b, n - i, y, 2.9)) b.add(holder(b, b.dice.uniform(0.45, 0.85) + dx, std::min(y, 2.9)));
    b.addGroup(room, n, "flipper chimney");
    return true;
}

bool fan(LevelBuilder& b, int) {
    // A fan, off until its switch is hit, blows the ball up to pins hanging over it.
    double fx = b.dice.uniform(1.75, 2.05);
    Box room{0.5, -3.95, 2.7, 0.4};
    if (!roomFor(b, room, Box::around(-1.6, -1.3, 4.3, 0.16))) return false;
    b.add(b.shelf(-1.6, -1.3, 4.3, "Roof"));
    int id = uniqueId(b);
    Json f = b.place("fan", fx, -3.78);
    f["id"] = fmt::format("fan{}", id);
    f["name"] = "Fan";
    b.add(std::move(f));
    Json s = b.place("switch", b.dice.uniform(0.95, 1.15), -3.85);
    s["name"] = "Switch";
    s["set"] = {{"ButtonLvl4.target", fmt::format("fan{}", id)}, {"ButtonLvl4.fanStart", true}};
    b.add(std::move(s));
    b.add(b.wall(0.62, -2.1, 1.6, "Curtain"));
    const int n = machineHolders(b, 1);
    double y = std::min(b.dice.uniform(-1.1, -0.7), lowestFirst(n, 1.4));
    for (int i = 0; i < n; ++i, y += holderStep(b, n - i, y, 1.4)) b.add(holder(b, fx + b.dice.uniform(-0.3, 0.3), y));
    b.addGroup(room, n, "fan shaft");
    return true;
}

bool dropPlatform(LevelBuilder& b, int pins) {
    auto stack = b.stackPins(std::clamp(pins, 3, 5), 1.4, 2);
    b.raiseColumns(stack, b.raiseChance(), 1.4);
    const double width = plankWidth(stack) - 0.1;
    auto spot = b.findSpot({b.field.x0 + 0.6, -0.6, b.field.x1 - 0.6, 2.5}, width + 0.1, LevelBuilder::stackTop(stack) + 0.4);
    if (!spot) return false;
    Json kids = plankPins(b, stack);
    // The platform's own template with pins of this level's on it.
    Json p = {{"name", "Delayed Platform"},
              {"position", {round3(spot->cx()), round3(spot->y0 + 0.1)}},
              {"components", Json::array({{{"type", "Animator"}, {"controller", "platform_drop"}}, {{"type", "MovingPlatform"}, {"startAfter", 1}}})},
              {"children", Json::array({{{"name", "Platform"},
                                         {"components", Json::array({{{"type", "Rigidbody2D"}, {"bodyType", "kinematic"}},
                                                                     {{"type", "BoxCollider2D"}, {"size", {round3(width), 0.16}}, {"friction", 0.8}},
                                                                     {{"type", "SpriteRenderer"}, {"picture", "platform"}, {"size", {round3(width), 0.16}}, {"sortingOrder", 1}}})},
                                         {"children", kids}}})}};
    b.add(std::move(p));
    b.addGroup(*spot, static_cast<int>(stack.size()), "dropping platform");
    return true;
}

bool lift(LevelBuilder& b, int) {
    // The lift rides in a shaft closed but for a mouth in its left wall, above the lift's highest
    // point: a ball that flies in drops onto the lift, which on its way up flings it to the pins
    // hanging in the shaft. A narrower mouth in a harder level; the shaft stands anywhere from x 0.25
    // to 1.0, from 1.2 to 1.8 wide.
    const double x = b.dice.uniform(0.25, 1.0), rise = b.dice.uniform(1.5, 1.8), lidY = 3.15, foot = -3.9;
    const double half = b.dice.uniform(0.6, 0.9);
    const double mouthH = 1.0 - 0.35 * b.difficulty + b.dice.uniform(-0.05, 0.05);
    const double mouthLow = -3.4 + rise + 0.45 + b.dice.uniform(0.0, 0.4);
    Box room{x - half - 0.1, -3.6, x + half + 0.1, 2.6};
    if (!roomFor(b, room)) return false;
    Json l = b.place("lift", x, -3.4);
    l["name"] = "Lift";
    l["set"] = {{"MovingSpeed.force", 2600}, {"MovingSpeed.movPos", {0, round3(rise)}}, {"MovingSpeed.upSpeed", 1}, {"MovingSpeed.downSpeed", 6}};
    b.add(std::move(l));
    b.add(b.wall(x - half, (foot + mouthLow) / 2, mouthLow - foot, "Shaft"));
    b.add(b.wall(x - half, (mouthLow + mouthH + lidY) / 2, lidY - mouthLow - mouthH, "Shaft"));
    b.add(b.wall(x + half, (foot + lidY) / 2, lidY - foot, "Shaft"));
    b.add(b.shelf(x, lidY, 2 * half + 0.16, "Lid"));
    // Three or more, from one side of the shaft to the other and back, the lowest two side by side in
    // a wide shaft: the flipper's chimneys and the fan's shafts hang theirs one above another, and
    // shafts alike in all but their place would repeat one formation.
    const int n = machineHolders(b, 1);
    // The lowest tin hangs a little above the mouth: a ball flying in on the rise may take it, the
    // lift flings it to the rest.
    const double lowest = mouthLow + mouthH + 1.15;
    const bool pair = half > 0.75 && b.dice.chance(0.5);
    double y = std::min(lowest + b.dice.uniform(0.0, 0.4), lowestFirst(pair ? n - 1 : n, 2.9));
    const double side = b.dice.chance(0.5) ? 1 : -1;
    for (int i = 0; i < n; ++i) {
        const double off = pair && i < 2 ? b.dice.uniform(0.4, half - 0.25) : b.dice.uniform(0.15, half - 0.3);
        b.add(holder(b, x + (i % 2 ? side : -side) * off, std::min(y, 2.9)));
        if (!(pair && i == 0)) y += holderStep(b, n - i, y, 2.9);
    }
    b.addGroup(room, n, "lift shaft");
    return true;
}

bool swayingShelf(LevelBuilder& b, int pins) {
    bool upDown = b.dice.chance(0.6);
    double d = b.dice.uniform(0.2, 0.45);
    auto stack = b.stackPins(std::clamp(pins, 3, 5), 1.5, 2);
    b.raiseColumns(stack, b.raiseChance(), 1.4);
    const double width = plankWidth(stack);
    auto spot = b.findSpot({b.field.x0 + 0.7, -2.0, b.field.x1 - 0.7, 2.4}, width + (upDown ? 0 : 2 * d), LevelBuilder::stackTop(stack) + 0.3 + (upDown ? 2 * d : 0));
    if (!spot) return false;
    Json kids = plankPins(b, stack);
    Json o = {{"name", "Swaying Shelf"},
              {"position", {round3(spot->cx()), round3(spot->cy() - 0.25)}},
              {"components",
               Json::array({{{"type", "Rigidbody2D"}, {"bodyType", "kinematic"}},
                            {{"type", "BoxCollider2D"}, {"size", {round3(width), 0.16}}, {"friction", 0.8}},
                            {{"type", "SpriteRenderer"}, {"picture", "platform"}, {"size", {round3(width), 0.16}}, {"sortingOrder", 1}},
                            {{"type", "TrignometricMovement"},
                             {"Distance", upDown ? Json{0, round3(d)} : Json{round3(d), 0}},
                             {"MovementFrequency", upDown ? Json{0, round3(b.dice.uniform(0.8, 1.8))} : Json{round3(b.dice.uniform(0.8, 1.8)), 0}}}})},
              {"children", kids}};
    b.add(std::move(o));
    b.addGroup(*spot, static_cast<int>(stack.size()), "swaying shelf");
    return true;
}

bool rope(LevelBuilder& b, int pins) {
    // A harder level hangs it on shorter ropes (it swings less far) with more pins farther apart.
    double len = b.dice.uniform(1.3, 1.9) - 0.7 * b.difficulty * b.dice.uniform(0.5, 1.0);
    auto stackOn = b.stackPins(std::clamp(pins, 3, 5), 1.7 + 0.5 * b.difficulty, 1); // a swinging plank shakes off a stack
    const double width = std::max(1.3, LevelBuilder::stackSpan(stackOn) + 0.55);
    // Higher and farther off for a harder level.
    auto spot = b.findSpot({b.field.x0 + 0.7 + 0.8 * b.difficulty, -1.6 + 1.4 * b.difficulty, b.field.x1 - 0.7, 3.0 - len}, width + 0.1, 0.7 + len);
    if (!spot) return false;
    double x = spot->cx(), y = spot->y0 + 0.1;
    Json p = b.place("rope_plank", x, y);
    p["name"] = "Plank";
    p["set"] = {{"DistanceJoint2D.connectedAnchor", {round3(x), round3(y + len)}},
                {"BoxCollider2D.size", {round3(width), 0.16}},
                {"SpriteRenderer.size", {round3(width), 0.16}}};
    b.add(std::move(p));
    for (const auto& s : stackOn) b.add(b.pin(x + s.x, LevelBuilder::pinY(y, s.layer)));
    b.addGroup(*spot, static_cast<int>(stackOn.size()), "plank on ropes");
    // A crate on a rope swings beside it when there is room.
    if (b.dice.chance(0.5)) {
        if (auto c = b.findSpot({b.field.x0 + 0.3, -1.0, b.field.x1 - 0.3, 1.2}, 0.6, 2.3, 20)) {
            Json crate = b.place("rope_crate", c->cx(), c->y0 + 0.3);
            crate["name"] = "Crate";
            crate["set"] = {{"DistanceJoint2D.connectedAnchor", {round3(c->cx()), round3(c->y0 + 2.0)}}};
            b.add(std::move(crate));
            b.take(*c);
        }
    }
    return true;
}

bool bubble(LevelBuilder& b, int pins) {
    // A ceiling with one gap and a bubble in it: the bubble carries the ball up to the pins above.
    // An easy level opens a wider gap.
    double bx = b.dice.uniform(-0.4, 0.2), cy = b.dice.uniform(-1.3, 0.5), half = 0.45 + 0.35 * (1 - b.difficulty) * b.dice.uniform(0.5, 1.0);
    Box room{bx - 0.5, cy - 0.5, 2.7, cy + 2.4};
    if (!roomFor(b, room, Box{-2.9, cy - 0.1, 2.9, cy + 0.1})) return false;
    double leftEnd = bx - half, rightStart = bx + half;
    b.add(b.shelf((leftEnd - 3.75) / 2, cy, leftEnd + 3.75, "Ceiling"));
    b.add(b.shelf((rightStart + 3.75) / 2, cy, 3.75 - rightStart, "Ceiling"));
    Json bub = b.place("bubble", bx, cy);
    bub["name"] = "Bubble";
    b.add(std::move(bub));
    double roofY = cy + 2.2, tilt = b.dice.uniform(8, 14);
    b.add(b.shelf(0.6, roofY, 3.0, "Slanted Roof", tilt));
    b.add(b.wall(2.15, roofY - 0.05, 1.3, "Stop"));
    int n = pinRow(b, bx + 0.9, 2.5, std::clamp(pins + b.dice.between(-1, 1), 3, 6), cy, 3, 1.6);
    b.addGroup(room, n, "bubble ceiling");
    return true;
}

// ---- mechanisms that guard the way to pins ----

bool bomb(LevelBuilder& b, const LevelBuilder::Group& g) {
    int placed = 0;
    Box gb = g.box;
    // One off the straight line to the pins, one above them.
    for (int i = 0; i < 2; ++i) {
        double t = b.dice.uniform(0.5, 0.8);
        double x = b.slingX + (gb.cx() - b.slingX) * t, y = b.slingY + (gb.cy() - b.slingY) * t;
        double side = (b.dice.chance(0.5) ? 1 : -1) * b.dice.uniform(0.6, 0.9);
        Box at = i == 0 ? Box::around(x, y + side, 0.7, 0.77) : Box::around(gb.cx() + b.dice.uniform(-0.4, 0.4), gb.y1 + 0.55, 0.7, 0.77);
        if (!b.free(at, 0.1)) continue;
        b.take(at);
        Json o = b.place("bomb", at.cx(), at.cy());
        o["name"] = "Bomb";
        b.add(std::move(o));
        ++placed;
    }
    return placed > 0;
}

bool laser(LevelBuilder& b, const LevelBuilder::Group& g) {
    Box gb = g.box;
    // Across the front of the pins, blinking; else a steady one over them against lobs.
    Box front = Box::around(gb.x0 - 0.3, gb.cy() + 0.3, 0.3, 2.2);
    if (b.free(front, 0.05)) {
        b.take(front);
        Json o = b.place("laser_blinking", front.cx(), front.cy());
        o["rotation"] = 90;
        o["name"] = "Laser";
        o["set"] = {{"Laser.onOffDelay", round3(b.dice.uniform(0.8, 1.4))}, {"Laser.startAfter", round3(b.dice.uniform(1.0, 2.0))}};
        b.add(std::move(o));
        return true;
    }
    Box over = Box::around(gb.cx(), gb.y1 + 0.35, 2.2, 0.3);
    if (!b.free(over, 0.05)) return false;
    b.take(over);
    Json o = b.place("laser_blinking", over.cx(), over.cy());
    o["name"] = "Laser";
    b.add(std::move(o));
    return true;
}

bool magnet(LevelBuilder& b, const LevelBuilder::Group& g) {
    Box gb = g.box;
    for (int i = 0; i < 12; ++i) {
        double t = b.dice.uniform(0.4, 0.8);
        double x = b.slingX + (gb.cx() - b.slingX) * t;
        double y = b.slingY + (gb.cy() - b.slingY) * t + b.dice.uniform(0.9, 1.6) * (b.dice.chance(0.7) ? 1 : -1);
        Box at = Box::around(x, y, 0.6, 0.6);
        if (!b.free(at, 0.1)) continue;
        b.take(at);
        Json o = b.place("magnet", x, y);
        o["name"] = "Magnet";
        b.add(std::move(o));
        return true;
    }
    return false;
}

bool gate(LevelBuilder& b, const LevelBuilder::Group& g) {
    // A wall in front of the pins and a roof over them that reaches out past the wall. The switch is on
    // the roof's underside out there: a ball that strikes it from below comes down behind the wall,
    // which is gone by then, and into the pins; any other way in takes a second ball.
    Box gb = g.box;
    double x = gb.x0 - 0.25, y0 = gb.y0 - 0.3, y1 = gb.y1 + 0.45, h = y1 - y0;
    double reach = b.dice.uniform(0.6, 0.9);
    Box wallBox{x - 0.1, y0, x + 0.1, y1};
    Box under{x - reach, y1 - 0.9, x - 0.1, y1}; // the way up to the switch
    Box roofBox{x - reach, y1, gb.x1 + 0.15, y1 + 0.2};
    if (!b.free(wallBox, 0.02) || !b.free(under, 0.02) || !b.free(roofBox, 0.02)) return false;
    int id = uniqueId(b);
    Json w = b.wall(x, (y0 + y1) / 2, h, "Gate");
    w["id"] = fmt::format("gate{}", id);
    b.add(std::move(w));
    b.add(b.shelf((roofBox.x0 + roofBox.x1) / 2, y1 + 0.08, roofBox.x1 - roofBox.x0, "Roof"));
    Json s = b.place("switch", x - reach + 0.35 + b.dice.uniform(0, reach - 0.6), y1 - 0.1);
    s["rotation"] = 180;
    s["name"] = "Switch";
    s["set"] = {{"ButtonLvl4.target", fmt::format("gate{}", id)}, {"ButtonLvl4.objDisappear", true}};
    b.add(std::move(s));
    b.take(wallBox);
    b.take(roofBox);
    return true;
}

bool door(LevelBuilder& b, const LevelBuilder::Group& g) {
    // A door goes up and down in front of the pins under a roof; the way is open while it is up.
    Box gb = g.box;
    double x = gb.x0 - 0.25, low = gb.cy(), high = low + b.dice.uniform(1.6, 2.0);
    Box travel = Box::around(x, (low + high) / 2, 0.3, high - low + 1.4);
    Box roofBox{x + 0.12, gb.y1 + 0.2, gb.x1 + 0.15, gb.y1 + 0.4};
    if (!b.free(travel, 0.02) || !b.free(roofBox, 0.02)) return false;
    b.take(travel);
    int id = uniqueId(b);
    Json lowM = b.place("marker", x, low), highM = b.place("marker", x, high);
    lowM["id"] = fmt::format("low{}", id);
    highM["id"] = fmt::format("high{}", id);
    lowM["name"] = highM["name"] = "Marker";
    b.add(std::move(lowM));
    b.add(std::move(highM));
    Json d = b.place("pingpong_platform", x, low);
    d["name"] = "Door";
    d["rotation"] = 90;
    d["set"] = {{"MovingPlatform1.position1", fmt::format("low{}", id)}, {"MovingPlatform1.position2", fmt::format("high{}", id)},
                {"MovingPlatform1.resetTime", round3(b.dice.uniform(1.6, 2.4))}, {"MovingPlatform1.smooth", 3},
                {"BoxCollider2D.size", {1.4, 0.16}}, {"SpriteRenderer.size", {1.4, 0.16}}};
    b.add(std::move(d));
    b.add(b.shelf((roofBox.x0 + roofBox.x1) / 2, roofBox.cy(), roofBox.x1 - roofBox.x0, "Roof"));
    return true;
}

bool spinner(LevelBuilder& b, const LevelBuilder::Group& g) {
    Box gb = g.box;
    for (int i = 0; i < 10; ++i) {
        double x = gb.x0 - b.dice.uniform(0.85, 1.1), y = gb.cy() + b.dice.uniform(-0.3, 0.6);
        Box at = Box::around(x, y, 1.65, 1.65);
        if (!b.free(at, 0.05)) continue;
        b.take(at);
        Json o = b.place("spinner", x, y);
        o["name"] = "Spinner";
        o["set"] = {{"TriangleRotator.speed", round3(b.dice.uniform(45, 90) * (b.dice.chance(0.5) ? 1 : -1))}};
        b.add(std::move(o));
        return true;
    }
    return false;
}

bool bouncer(LevelBuilder& b, const LevelBuilder::Group& g) {
    // A bank shot: a roof keeps a lob off the pins, a bouncer below the way throws the ball up to them.
    Box gb = g.box;
    for (int i = 0; i < 12; ++i) {
        double x = b.dice.uniform(std::max(b.field.x0 + 0.3, gb.x0 - 1.4), gb.x0 - 0.2);
        double y = b.dice.uniform(std::max(-3.2, gb.y0 - 2.2), gb.y0 - 0.6);
        double scale = b.dice.uniform(1.0, 1.3);
        Box at = Box::around(x, y, 0.75 * scale, 0.75 * scale);
        if (!b.free(at, 0.1)) continue;
        b.take(at);
        Json o = b.place("bouncer", x, y);
        o["name"] = "Bouncer";
        if (scale > 1.05) o["scale"] = round3(scale);
        o["set"] = {{"Bounce.magnitude", b.dice.between(25, 32) * 100}};
        b.add(std::move(o));
        return true;
    }
    return false;
}

} // namespace

bool bringsPins(const std::string& m) {
    return m == "hanging" || m == "cannon" || m == "teleport" || m == "flipper" || m == "fan" || m == "dropPlatform" ||
           m == "lift" || m == "swayingShelf" || m == "rope" || m == "bubble";
}

bool wantsLowSlingshot(const std::string& m) {
    return m == "cannon" || m == "teleport" || m == "flipper" || m == "fan" || m == "lift" || m == "bubble";
}

bool addMechanism(LevelBuilder& b, const std::string& m, int target, int pins) {
    if (m == "hanging") return hanging(b, pins);
    if (m == "cannon") return cannon(b, pins);
    if (m == "teleport") return teleport(b, pins);
    if (m == "flipper") return flipper(b, pins);
    if (m == "fan") return fan(b, pins);
    if (m == "dropPlatform") return dropPlatform(b, pins);
    if (m == "lift") return lift(b, pins);
    if (m == "swayingShelf") return swayingShelf(b, pins);
    if (m == "rope") return rope(b, pins);
    if (m == "bubble") return bubble(b, pins);
    if (target < 0 || target >= static_cast<int>(b.groups.size())) return false;
    const LevelBuilder::Group& g = b.groups[static_cast<size_t>(target)];
    if (m == "bomb") return bomb(b, g);
    if (m == "laser") return laser(b, g);
    if (m == "magnet") return magnet(b, g);
    if (m == "gate") return gate(b, g);
    if (m == "door") return door(b, g);
    if (m == "spinner") return spinner(b, g);
    if (m == "bouncer") return bouncer(b, g);
    return false;
}

} // namespace pf
