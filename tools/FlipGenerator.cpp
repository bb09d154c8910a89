/*
 * Makes puzzle levels by drawing random layouts and keeping the first one whose solved difficulty
 * lies within the limits for its level number. A recipe turns the number into a theme, piece
 * counts and pass-rate limits; a drawer places the pieces, and the solver judges the result from a
 * scene file on disk. The placing steps share one list of occupied areas, so their order shapes
 * the layout. A layout in which some piece found no room is dropped and drawn again from a further
 * seed. Seeds follow from level and try, so a rerun of the same build draws the same layouts.
 */
#include "tools/FlipGenerator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <unistd.h>

#include <fmt/format.h>

#include "tools/FlipSolver.h"

namespace pf {

namespace fs = std::filesystem;

namespace {

constexpr int kShared = 51; // "Level N" and numbered level 255 + N share a layout up to here
constexpr float kBallY = 3.3f;

// An axis-aligned area in world units with y pointing up. The corners must be ordered, x0 <= x1
// and y0 <= y1, or overlaps() gives meaningless answers.
struct Rect {
    float x0, y0, x1, y1;
    [[nodiscard]] bool overlaps(const Rect& o, float margin = 0) const {
        // The margin widens this rectangle only, and touching edges do not count. Spans 0..1 and
        // 1..2 are apart at margin 0, but overlap at 0.05 because 1 < 1.05.
        return x0 - margin < o.x1 && o.x0 < x1 + margin && y0 - margin < o.y1 && o.y0 < y1 + margin;
    }
};

Rect around(Vec2 c, Vec2 extent) {
    return {c.x - extent.x / 2, c.y - extent.y / 2, c.x + extent.x / 2, c.y + extent.y / 2};
}

// Width and height of the upright rectangle that encloses a turned one. A 1.0 x 0.16 shelf at 30
// degrees needs about 0.95 x 0.64. The absolute values make the quadrant irrelevant, so 30 and
// -150 degrees give the same extent.
Vec2 turnedExtent(float w, float h, float deg) {
    float c = std::abs(std::cos(deg * kDeg2Rad)), s = std::abs(std::sin(deg * kDeg2Rad));
    return {w * c + h * s, w * s + h * c};
}

// Positions are rounded to hundredths before they are tested and stored, so the tested area
// belongs to the very numbers that end up in the layout.
float r2(float v) {
    return std::round(v * 100.0f) / 100.0f;
}

/// Draws one layout: every piece placed where it does not overlap what is already there.
class Drawer {
  public:
    Drawer(int level, const FlipRecipe& recipe, uint64_t seed) : rng_(seed), recipe_(recipe) {
        layout_.number = level;
        static const char* backgrounds[] = {"flip_bg_day", "flip_bg_mint", "flip_bg_dusk", "flip_bg_night"};
        // Ten levels share a background and the four repeat: level 41 gives 40 / 10 % 4 = 0, the
        // first picture again.
        layout_.background = backgrounds[((level - 1) / 10) % 4];
    }

    FlipLayout draw() {
        // Decided first but applied last: all placing code works with the ball on the left, and
        // flip() mirrors the finished layout for about half the seeds.
        mirror_ = chance(0.5);
        float bx = r2(u(-1.7f, -0.5f));
        layout_.ball = {bx, kBallY};
        // Room for the hands to swing away and for the ball's first fall.
        take({bx - 1.05f, kBallY - 1.15f, bx + 1.05f, 4.4f});
        // The ball's room has to be the first entry in taken_, because obstacleBox() looks it up
        // with front(). The theme comes next, since decoys, planks and flippers depend on goal_,
        // portal_ or zone_.
        switch (recipe_.theme) {
        case FlipRecipe::Theme::Open:
        case FlipRecipe::Theme::Spikes:
            openGoal();
            break;
        case FlipRecipe::Theme::Cage:
        case FlipRecipe::Theme::CageSpikes:
            cage();
            break;
        case FlipRecipe::Theme::Lift:
        case FlipRecipe::Theme::LiftSpikes:
            lift();
            break;
        case FlipRecipe::Theme::All:
            if (chance(0.5))
                cage();
            else
                lift();
            break;
        }
        for (int i = 0; i < recipe_.decoys; ++i)
            decoy();
        for (int i = 0; i < recipe_.ledges; ++i)
            ledge();
        // Spikes come after the ledges because some of them stand on one.
        for (int i = 0; i < recipe_.spikes; ++i)
            spike();
        // Movable obstacles come last, so their starting places are tested against all the fixed
        // pieces.
        for (int i = 0; i < recipe_.flippers; ++i)
            flipper();
        for (int i = 0; i < recipe_.planks; ++i)
            plank();
        for (int i = 0; i < recipe_.hooks; ++i)
            hook();
        // Has to stay the final step: it mirrors only layout_, so taken_, goal_, portal_ and zone_
        // no longer match the pieces afterwards.
        if (mirror_) flip();
        return layout_;
    }

    // Meaningful only after draw(). False means that at least one piece found no room, and the
    // returned layout should be discarded.
    [[nodiscard]] bool complete() const { return complete_; }

  private:
    // The sequence of random calls is part of what a seed means: adding, removing or reordering
    // one changes the layouts of existing seeds. Braced lists such as {u(..), u(..)} are evaluated
    // left to right, which keeps x and y in a fixed order.
    float u(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    /// Where the ball has to be brought: the hat into the cage, the zone under a goal that hangs up high,
    /// else the goal.
    [[nodiscard]] Vec2 aim() const { return portal_ ? *portal_ : zone_ ? *zone_ : goal_; }
    // Slightly inside the frame that templateJson() builds: the side walls' inner faces are at
    // 2.66 and the ceiling's underside is at 4.16, so a piece that passes here does not touch
    // them.
    bool inField(const Rect& r) const {
        return r.x0 > -2.62f && r.x1 < 2.62f && r.y0 > -4.55f && r.y1 < 4.1f;
    }
    // True when the area is inside the field and at least `margin` away from every occupied area.
    // `besides` exempts one area, recognised by its lower left corner rather than its address,
    // because ledges_ and taken_ hold separate copies.
    bool fits(const Rect& r, float margin = 0.05f, const Rect* besides = nullptr) const {
        if (!inField(r)) return false;
        for (const Rect& t : taken_)
            if (r.overlaps(t, margin) && !(besides && t.x0 == besides->x0 && t.y0 == besides->y0))
                return false;
        return true;
    }
    void take(const Rect& r) { taken_.push_back(r); }
    void add(FlipPart p) { layout_.parts.push_back(std::move(p)); }

    /// Tries `place` until it fits; a piece that never fits leaves the layout incomplete.
    template <class F> void tryPlace(F&& place, int tries = 60) {
        // `place` must leave the layout and the occupied areas untouched when it returns false;
        // otherwise a failed try would leave traces behind. Drawing goes on after a failure, and
        // drawFlipLayout() drops the result.
        for (int i = 0; i < tries; ++i)
            if (place()) return;
        complete_ = false;
    }

    // Places the goal without testing for room, so it has to run before the pieces that must avoid
    // it. It also reserves the space in front of the opening: above an upright goal, below one
    // that hangs upside down.
    void goalAt(Vec2 at, bool upsideDown) {
        FlipPart g;
        g.kind = FlipPart::Kind::Goal;
        g.pos = {r2(at.x), r2(at.y)};
        g.upsideDown = upsideDown;
        add(g);
        goal_ = g.pos;
        take(around(g.pos, {1.2f, 0.95f}));
        // Keep the way in open.
        float side = upsideDown ? -1.0f : 1.0f;
        take(around({g.pos.x, g.pos.y + side * 0.95f}, {0.95f, 0.9f}));
    }

    // The goal lies right of the ball, whose x is at most -0.5 before mirroring, so the ball has
    // to be led sideways.
    void openGoal() { goalAt({u(0.5f, 2.0f), u(-3.9f, -1.6f)}, false); }

    // Closes the goal in with walls and a roof, so that the ball gets there through a hat: the red
    // hat sits inside the cage, its partner somewhere in the open field.
    void cage() {
        Vec2 g{u(0.9f, 1.9f), u(-3.9f, -2.9f)};
        FlipPart goal;
        goal.kind = FlipPart::Kind::Goal;
        goal.pos = {r2(g.x), r2(g.y)};
        add(goal);
        goal_ = goal.pos;
        float left = goal.pos.x - 0.74f, right = goal.pos.x + 0.74f;
        add(wall({left, goal.pos.y + 0.45f}, 0, {0.16f, 1.8f}));
        // From a goal x of about 1.76 the right wall is left out; the field's own side wall, with
        // its inner face at 2.66, closes that side instead.
        if (right < 2.5f) add(wall({right, goal.pos.y + 0.45f}, 0, {0.16f, 1.8f}));
        FlipPart roof;
        roof.kind = FlipPart::Kind::Shelf;
        // The walls reach from 0.45 below the goal's centre to 1.35 above it, and the roof's lower
        // edge is 1.43 - 0.08 = 1.35 as well, so no gap is left under it.
        roof.pos = {goal.pos.x, r2(goal.pos.y + 1.43f)};
        roof.size = {1.66f, 0.16f};
        add(roof);
        // One area covers the goal, walls, roof and inner hat together, so nothing placed later
        // can end up inside the cage.
        take({left - 0.15f, goal.pos.y - 0.55f, right + 0.15f, goal.pos.y + 1.6f});
        FlipPart exit;
        exit.kind = FlipPart::Kind::RedHat;
        exit.suffix = "A";
        exit.pos = {goal.pos.x, r2(goal.pos.y + 0.95f)};
        add(exit);
        tryPlace([&] {
            Vec2 at{r2(u(-2.2f, 2.2f)), r2(u(-2.4f, 1.6f))};
            Rect r = around({at.x, at.y + 0.1f}, {0.95f, 1.0f});
            // Keeps the hat out of the ball's column, so that simply letting the ball drop does
            // not lead straight into it.
            if (std::abs(at.x - layout_.ball.x) < 0.7f || !fits(r)) return false;
            FlipPart hat;
            hat.kind = FlipPart::Kind::Hat;
            hat.suffix = "A";
            hat.pos = at;
            add(hat);
            take(r);
            // The way in from above stays open.
            take(around({at.x, at.y + 0.85f}, {0.7f, 0.7f}));
            // From here on aim() returns the hat, so planks and flippers are turned toward it
            // instead of the closed goal.
            portal_ = at;
            return true;
        });
    }

    // Hangs the goal upside down near the ceiling and puts a gravity zone roughly below it; the
    // zone becomes what aim() returns.
    void lift() {
        Vec2 g{u(0.5f, 2.0f), 3.5f};
        goalAt(g, true);
        tryPlace([&] {
            Vec2 z{r2(goal_.x + u(-0.6f, 0.6f)), r2(u(-2.6f, 0.4f))};
            Rect r = around(z, {1.0f, 1.0f});
            // The zone must be at least 0.7 to the side of the ball's column, so that it is not
            // met by a plain fall.
            if (std::abs(z.x - layout_.ball.x) < 0.7f || !fits(r)) return false;
            FlipPart zone;
            zone.kind = FlipPart::Kind::Gravity;
            zone.pos = z;
            add(zone);
            take(r);
            zone_ = z;
            // The way up to the goal stays open.
            float top = goal_.y - 0.5f, bottom = z.y + 0.5f;
            // The zone's top is at most 0.4 + 0.5 = 0.9 and the goal's lower limit is 3.5 - 0.5 =
            // 3.0, so the test holds for the present ranges; it prevents an inverted rectangle if
            // they change. The corridor spans both centres plus 0.4 on each side.
            if (top > bottom)
                take({std::min(z.x, goal_.x) - 0.4f, bottom, std::max(z.x, goal_.x) + 0.4f, top});
            return true;
        });
    }

    void decoy() {
        // Next to a cage, the last levels add a gravity zone; next to a lift, a pair of hats.
        bool addZone =
            recipe_.theme == FlipRecipe::Theme::All
                ? portal_.has_value()
                : recipe_.theme == FlipRecipe::Theme::Lift || recipe_.theme == FlipRecipe::Theme::LiftSpikes;
        // The decoy is the kind of mechanism the level does not need. For the mixed theme, portal_
        // tells which of the two was drawn, so the theme has to be placed before.
        if (addZone) {
            tryPlace([&] {
                Vec2 z{r2(u(-2.2f, 2.2f)), r2(u(-3.2f, 1.2f))};
                Rect r = around(z, {1.0f, 1.0f});
                if (!fits(r)) return false;
                FlipPart zone;
                zone.kind = FlipPart::Kind::Gravity;
                zone.pos = z;
                add(zone);
                take(r);
                return true;
            });
            return;
        }
        // A second pair of hats that leads away from the goal.
        Vec2 in{}, out{};
        tryPlace([&] {
            in = {r2(u(-2.2f, 2.2f)), r2(u(-2.6f, 1.6f))};
            Rect r = around({in.x, in.y + 0.1f}, {0.95f, 1.0f});
            // The entrance avoids the ball's column, as the real hat does, and the space above it
            // is reserved too.
            if (std::abs(in.x - layout_.ball.x) < 0.6f || !fits(r)) return false;
            take(r);
            take(around({in.x, in.y + 0.85f}, {0.7f, 0.7f}));
            return true;
        });
        tryPlace([&] {
            out = {r2(u(-2.2f, 2.2f)), r2(u(-1.5f, 2.0f))};
            Rect r = around(out, {0.9f, 0.8f});
            // The exit keeps 1.2 away from the goal's column, so that the ball is not dropped onto
            // the goal by the decoy.
            if (std::abs(out.x - goal_.x) < 1.2f || !fits(r)) return false;
            take(r);
            return true;
        });
        // Reached even when a hat found no place; the position is then just the last one tried,
        // but complete_ is already false and the layout is dropped. The suffix B keeps this pair's
        // names apart from the cage's pair A.
        FlipPart hat;
        hat.kind = FlipPart::Kind::Hat;
        hat.suffix = "B";
        hat.pos = in;
        add(hat);
        FlipPart exit;
        exit.kind = FlipPart::Kind::RedHat;
        exit.suffix = "B";
        exit.pos = out;
        add(exit);
    }

    FlipPart wall(Vec2 at, float rot, Vec2 size) {
        FlipPart w;
        w.kind = FlipPart::Kind::Wall;
        w.pos = {r2(at.x), r2(at.y)};
        w.rotation = rot;
        w.size = size;
        return w;
    }

    // Adds an upright block in about a third of the cases, otherwise a shelf tilted by up to 35
    // degrees either way. The margin of 0.35, far wider than for other pieces, leaves gaps between
    // the ledge and whatever was placed before.
    void ledge() {
        tryPlace([&] {
            bool block = chance(0.35);
            FlipPart p;
            p.kind = block ? FlipPart::Kind::Wall : FlipPart::Kind::Shelf;
            p.size = block ? Vec2{0.18f, r2(u(0.8f, 1.8f))} : Vec2{r2(u(0.8f, 1.7f)), 0.16f};
            p.rotation = block ? 0.0f : std::round(u(-35, 35));
            p.pos = {r2(u(-2.2f, 2.2f)), r2(u(-3.6f, 1.8f))};
            Rect r = around(p.pos, turnedExtent(p.size.x, p.size.y, p.rotation));
            if (!fits(r, 0.35f)) return false;
            add(p);
            take(r);
            ledges_.push_back(r);
            return true;
        });
    }

    void spike() {
        tryPlace([&] {
            FlipPart p;
            p.kind = FlipPart::Kind::Spikes;
            float w = r2(u(0.8f, 1.6f));
            p.size = {w, r2(w / 5)};
            const Rect* on = nullptr;
            // With ledges present, half the tries go onto a ledge, 15% to a side wall and 35% into
            // the open; without ledges the split is 30% to 70%.
            if (!ledges_.empty() && chance(0.5)) {
                // On a ledge's top.
                on = &ledges_[std::uniform_int_distribution<size_t>(0, ledges_.size() - 1)(rng_)];
                // The strip is cut to the ledge's width and rests 0.02 above the top of its
                // enclosing area: a top at 0.08 and a height of 0.2 give a centre at y = 0.2.
                p.size.x = std::min(w, r2(on->x1 - on->x0));
                p.pos = {r2((on->x0 + on->x1) / 2), r2(on->y1 + p.size.y / 2 + 0.02f)};
            } else if (chance(0.3)) {
                // Along a side wall.
                p.rotation = chance(0.5) ? 90.0f : -90.0f;
                // 2.44 leaves room for the thickest strip: a width of 1.6 gives a height of 0.32,
                // so the turned strip reaches 2.44 + 0.16 = 2.60, still inside the field limit of
                // 2.62.
                p.pos = {chance(0.5) ? 2.44f : -2.44f, r2(u(-3.0f, 1.5f))};
            } else {
                p.pos = {r2(u(-2.0f, 2.0f)), r2(u(-3.8f, 1.2f))};
            }
            Rect r = around(p.pos, turnedExtent(p.size.x, p.size.y, p.rotation));
            // The ledge underneath must be exempt, because the gap of 0.02 is smaller than the
            // margin of 0.1 and the strip would otherwise always be refused.
            if (!fits(r, 0.1f, on)) return false;
            add(p);
            take(r);
            return true;
        });
    }

    /// A rectangle of allowed positions for an obstacle of the given extent, and a start inside it.
    bool obstacleBox(Vec2 extent, FlipBox& box, Vec2& start) {
        // The box limits the obstacle's centre, not its outline, so half the extent is added on
        // each side to stay in the field. With w = 2.0 and an extent of 1.4, the box centre may
        // lie between -0.9 and 0.9.
        float w = u(1.2f, 3.6f), h = u(0.6f, 2.6f);
        Vec2 c{u(-2.6f + (w + extent.x) / 2, 2.6f - (w + extent.x) / 2),
               u(-4.4f + (h + extent.y) / 2, 2.3f - (h + extent.y) / 2)};
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
        box = {r2(c.x - w / 2), r2(c.x + w / 2), r2(c.y - h / 2), r2(c.y + h / 2)};
        Rect reach{box.xMin - extent.x / 2, box.yMin - extent.y / 2, box.xMax + extent.x / 2,
                   box.yMax + extent.y / 2};
        // The box may run over fixed pieces, never over the ball's room or the goal's way in.
        if (!inField(reach) || reach.overlaps(taken_.front(), 0.05f)) return false;
        // Only the starting place has to be free and only that is reserved, not the whole box; the
        // boxes of several obstacles may therefore overlap. A box without a free start in 30 tries
        // is given up, and the caller draws a new one.
        for (int i = 0; i < 30; ++i) {
            start = {r2(u(box.xMin, box.xMax)), r2(u(box.yMin, box.yMax))};
            Rect here = around(start, extent);
            if (fits(here, 0.08f)) {
                take(here);
                return true;
            }
        }
        return false;
    }

    void plank() {
        tryPlace([&] {
            FlipPart p;
            p.kind = FlipPart::Kind::Plank;
            p.size = {r2(u(1.2f, 1.8f)), 0.2f};
            // The first plank slopes toward the goal; others either way.
            float slope = std::round(u(8, 28));
            bool toward = planks_++ == 0 || chance(0.5);
            // A negative angle lowers the right end. Comparing the two conditions covers both
            // sides: sloping toward an aim on the right and away from one on the left both give
            // -slope.
            p.rotation = (toward == (aim().x > layout_.ball.x)) ? -slope : slope;
            Vec2 start{};
            if (!obstacleBox(turnedExtent(p.size.x, 0.2f, p.rotation), p.box, start)) return false;
            p.pos = start;
            add(p);
            return true;
        });
    }

    void hook() {
        tryPlace([&] {
            FlipPart p;
            p.kind = FlipPart::Kind::Hook;
            float slope = std::round(u(8, 24));
            // The lip sits at the low end: it catches the ball until the hook is turned over.
            p.rotation = slope;
            Vec2 start{};
            // A hook has no size in the layout, so its room is a fixed 1.4 x 0.9 before turning.
            if (!obstacleBox(turnedExtent(1.4f, 0.9f, p.rotation), p.box, start)) return false;
            p.pos = start;
            add(p);
            return true;
        });
    }

    void flipper() {
        tryPlace([&] {
            FlipPart p;
            p.kind = FlipPart::Kind::Flipper;
            p.size = {r2(u(1.1f, 1.5f)), 0.18f};
            float slope = std::round(u(12, 40));
            if (chance(0.6)) {
                // A trapdoor: its arm points away from the ball's fall; turned over, it reaches under the
                // ball and slopes down toward the goal's side.
                float dir = aim().x > layout_.ball.x ? 1.0f : -1.0f;
                float reach = p.size.x * std::cos(slope * kDeg2Rad);
                // The position is the pivot at one end of the arm. With a length of 1.2 and a
                // slope of 30 degrees the reach is 1.04; at factor 0.5 the pivot is 0.52 beside
                // the ball, and the turned arm spans 0.52 to either side of the ball's column.
                p.pos = {r2(layout_.ball.x + dir * reach * u(0.3f, 0.7f)), r2(u(-1.0f, 1.9f))};
                p.rotation = dir > 0 ? -slope : slope - 180.0f;
            } else {
                p.pos = {r2(u(-2.2f, 2.2f)), r2(u(-3.4f, 1.8f))};
                // Together with the sign change below, this gives four directions: right or left,
                // each sloping up or down.
                p.rotation = chance(0.5) ? slope : slope - 180.0f;
                if (chance(0.5)) p.rotation = -p.rotation;
            }
            Vec2 dir{std::cos(p.rotation * kDeg2Rad), std::sin(p.rotation * kDeg2Rad)};
            Rect now = around(p.pos + dir * (p.size.x / 2), turnedExtent(p.size.x, 0.25f, p.rotation));
            Rect turned = around(p.pos - dir * (p.size.x / 2), turnedExtent(p.size.x, 0.25f, p.rotation));
            // The turned position only has to stay in the field and end at least 0.95 below the
            // ball's start; unlike the drawn one it may cross other pieces and is not reserved.
            if (!fits(now, 0.08f) || !inField(turned) || turned.y1 > kBallY - 0.95f) return false;
            add(p);
            take(now);
            return true;
        });
    }

    void flip() {
        layout_.ball.x = -layout_.ball.x;
        for (FlipPart& p : layout_.parts) {
            p.pos.x = -p.pos.x;
            switch (p.kind) {
            case FlipPart::Kind::Flipper:
                // The angle is the direction in which the arm points, so mirroring takes it from
                // 180: -30 becomes 210 and then -150, right and down turned into left and down.
                // Other turned pieces only change sign.
                p.rotation = 180.0f - p.rotation;
                if (p.rotation > 180) p.rotation -= 360;
                break;
            case FlipPart::Kind::Goal:
            case FlipPart::Kind::Hat:
            case FlipPart::Kind::RedHat:
            case FlipPart::Kind::Gravity:
                break;
            default:
                p.rotation = -p.rotation;
                break;
            }
            // Negating swaps the roles of the limits, so xMin comes from xMax: 0.2..1.8 becomes
            // -1.8..-0.2.
            p.box = {-p.box.xMax, -p.box.xMin, p.box.yMin, p.box.yMax};
        }
    }

    std::mt19937_64 rng_;
    FlipRecipe recipe_;
    FlipLayout layout_;
    std::vector<Rect> taken_;
    // Copies of the ledge areas that are also in taken_, so that spike() can choose one to stand
    // on.
    std::vector<Rect> ledges_;
    Vec2 goal_{};
    std::optional<Vec2> portal_;
    std::optional<Vec2> zone_;
    bool mirror_ = false;
    int planks_ = 0;
    bool complete_ = true;
};

// The prefix matters beyond the file name: sceneObjects() recognises menu levels by it.
std::string menuScene(int n) {
    return "Level " + std::to_string(n);
}

// Replaces an existing file but creates no directories, so the parent must exist.
bool writeFile(const fs::path& p, const std::string& text) {
    std::ofstream f(p);
    f << text;
    return static_cast<bool>(f);
}

} // namespace

FlipRecipe flipRecipe(int level) {
    using T = FlipRecipe::Theme;
    // g is the group of ten and k the place within it: level 47 gives g = 4, k = 6. The level must
    // be at least 1, since k indexes the kits below; above 60 the theme stays at the last one.
    int g = (level - 1) / 10, k = (level - 1) % 10;
    FlipRecipe r;
    static const T themes[] = {T::Open, T::Cage, T::Lift, T::Spikes, T::CageSpikes, T::All};
    r.theme = themes[std::clamp(g, 0, 5)];
    if (g == 4 && k % 2 == 1) r.theme = T::LiftSpikes;
    struct Kit {
        int planks, flippers, hooks;
    };
    // The first group brings in each obstacle on its own before mixing them.
    static const Kit first[] = {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0},
                                {0, 0, 1}, {1, 0, 1}, {1, 2, 0}, {1, 1, 1}, {2, 1, 1}};
    static const Kit later[] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {2, 0, 0},
                                {0, 1, 1}, {1, 0, 1}, {2, 1, 0}, {1, 1, 1}, {2, 1, 1}};
    Kit kit = g == 0 ? first[k] : later[k];
    // A new mechanism first meets two flippers; from the dead zones on, a plank and a flipper.
    if (g >= 1 && k == 1) kit = g >= 3 ? Kit{1, 1, 0} : Kit{0, 2, 0};
    // Level 46 has the kit {0, 1, 1} and so ends up with two flippers and a hook.
    if (g >= 4 && k >= 5) ++kit.flippers;
    r.planks = kit.planks;
    r.flippers = kit.flippers;
    r.hooks = kit.hooks;
    // Level 35 (g = 3, k = 4) gets 1 + 1 = 2 ledges; level 2 gets one although its k / 3 is 0.
    r.ledges = k / 3 + (g >= 3 ? 1 : 0) + (g == 0 && k == 1 ? 1 : 0);
    switch (r.theme) {
    case T::Spikes:
        r.spikes = 1 + k / 3;
        break;
    case T::CageSpikes:
    case T::LiftSpikes:
        r.spikes = 1 + k / 4;
        break;
    case T::All:
        r.spikes = 2 + k / 4;
        break;
    default:
        break;
    }
    // Decoys appear in levels 17-20, 26-30 and 51-60.
    if ((g == 1 && k >= 6) || (g == 2 && k >= 5) || g == 5) r.decoys = 1;
    int obstacles = r.planks + r.flippers + r.hooks;
    // With a plank or hook the upper limit shrinks by group and by place: level 15 allows 0.6 *
    // 0.78 * 0.76, about 36%. For flippers alone, 0.34 admits one of the three other settings of a
    // pair. The lower limit falls from 12% at level 1 to 0 at level 9.
    bool turnsOnly = r.planks == 0 && r.hooks == 0;
    // Turning alone has few ways: one flipper passes in its one other state; with more, only one of the
    // ways may pass.
    r.maxPassRate = turnsOnly ? (r.flippers == 1 ? 1.0 : 0.34)
                              : std::max(0.03, 0.6 * std::pow(0.78, g) * (1.0 - 0.06 * k));
    // The first levels, and the first of each group, are meant to be found by trying.
    r.minPassRate = turnsOnly ? 0 : std::max(k == 0 ? 0.03 : 0.0, 0.12 - 0.015 * (level - 1));
    // Capped by the number of obstacles, so that the demand can be met: level 6 has a single hook
    // and asks for one move, not two.
    r.minManipulations = std::min(obstacles, k < 4 ? 1 : (g >= 4 && k >= 8 ? 3 : 2));
    return r;
}

FlipLayout drawFlipLayout(int level, const FlipRecipe& recipe, uint64_t seed) {
    // Each round uses a fresh Drawer, as the state of a failed one cannot be reused. The loop has
    // no limit, so a recipe whose pieces can never fit together would keep it running.
    for (uint64_t s = seed;; s += 1000003) {
        Drawer d(level, recipe, s);
        FlipLayout l = d.draw();
        if (d.complete()) return l;
    }
}

std::vector<FlipLevelReport> generateFlipLevels(const Registry& registry, const FlipGeneratorOptions& o) {
    std::vector<FlipLevelReport> out;
    fs::path assets(o.assetsDir);
    for (int n = o.from; n <= o.to; ++n) {
        FlipRecipe recipe = flipRecipe(n);
        FlipLevelReport rep;
        rep.level = n;
        std::string scene = menuScene(n);
        // The process id keeps runs at the same time from overwriting each other's scratch file.
        // Tries of one level reuse the file unless keepDir gives each its own name.
        fs::path scratch = fs::temp_directory_path() / fmt::format("pinfall-flip-{}-{}.json", getpid(), n);
        for (int a = 0; a < o.attempts && !rep.made; ++a) {
            rep.attempts = a + 1;
            // Depends only on level and try: the first try of level 1 uses 7919 + 17 = 7936.
            // Changing a factor changes the layouts of all levels made again.
            uint64_t seed = static_cast<uint64_t>(n) * 7919u + static_cast<uint64_t>(a) * 104729u + 17u;
            FlipLayout layout = drawFlipLayout(n, recipe, seed);
            if (!o.keepDir.empty())
                scratch = fs::path(o.keepDir) / fmt::format("Level-{}-try-{}.json", n, a + 1);
            if (!writeFile(scratch, flipSceneJsonInline(layout, scene)))
                throw std::runtime_error("cannot write " + scratch.string());
            FlipSolverOptions so;
            so.assetsDir = o.assetsDir;
            so.sceneFile = scratch.string();
            so.threads = o.threads;
            so.seed = seed;
            so.stopEarly = true;
            so.wantRateFrom = recipe.minPassRate;
            so.wantRateTo = recipe.maxPassRate;
            FlipSolution sol = solveFlipLevel(registry, so);
            // The first matching reason wins and an empty text means accepted. The rate is judged
            // before `found`, so a layout without a way may be reported as too hard instead.
            std::string verdict = sol.idlePasses ? "the ball alone passes"
                                  : sol.passRate > recipe.maxPassRate
                                      ? fmt::format("too easy ({:.0f}% pass)", 100 * sol.passRate)
                                  : sol.passRate < recipe.minPassRate           ? "too hard for its place"
                                  : !sol.found                                  ? "no way found"
                                  : sol.manipulations < recipe.minManipulations ? "too few moves needed"
                                  : sol.support < 2                             ? "the way is too narrow"
                                                                                : "";
            if (o.progress)
                o.progress(fmt::format("Level {} try {}: {:.1f}% pass, {} move(s), {} of 4 near ones{}", n,
                                       a + 1, 100 * sol.passRate, sol.manipulations, sol.support,
                                       verdict.empty() ? " - taken" : " - " + verdict));
            if (!verdict.empty()) continue;
            rep.made = true;
            rep.seed = seed;
            rep.passRate = sol.passRate;
            rep.manipulations = sol.manipulations;
            rep.support = sol.support;
            writeFile(assets / "templates" / (layout.templateName() + ".json"), layout.templateJson());
            // The scenes refer to the template by name, so both share one layout; level 3 is
            // written as "Level 3" and as "258".
            std::vector<std::string> scenes = {scene};
            if (n <= kShared) scenes.push_back(std::to_string(255 + n));
            for (const std::string& s : scenes) {
                writeFile(assets / "scenes" / (s + ".json"), flipSceneJson(layout, s));
                std::string file = s;
                // Only the solution's file name gets dashes: the scene "Level 7" keeps its space,
                // its solution is Level-7.txt.
                std::replace(file.begin(), file.end(), ' ', '-');
                writeFile(assets / "solutions" / (file + ".txt"),
                          fmt::format("# Passes {} with {} move(s) before the tap on the ball; {:.1f}% of "
                                      "random arrangements "
                                      "pass; found by pinfall-flip.\n{}",
                                      s, sol.manipulations, 100 * sol.passRate, sol.script));
            }
        }
        if (o.keepDir.empty()) fs::remove(scratch);
        // Levels that ran out of tries are reported too, with `made` false; no template, scene or
        // solution is written for them.
        out.push_back(rep);
    }
    return out;
}

} // namespace pf
