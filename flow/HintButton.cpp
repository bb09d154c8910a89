/*
 * Offers a hint for the level and draws it as a translucent ball, a line from the slingshot's rest
 * position and dots along the launch path. start() takes the level number from the scene name and
 * shows the button if offered() agrees. ShowHint() builds the drawing and remembers the ball it
 * belongs to; lateUpdate() removes the drawing once that ball is shot or gone.
 */
#include "flow/HintButton.h"

#include <charconv>

#include "engine/Game.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/PlayerKeys.h"
#include "flow/StoredShot.h"

namespace pf {

namespace {
constexpr int kLossesBeforeAHint = 2;
const Color kGhost{1, 1, 1, 0.4f};
} // namespace

void HintButton::start() {
    const std::string& name = game().activeSceneName();
    auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), level_);
    // The whole name must be a number: "12" gives 12, while "12b" gives 0, which turns hints off
    // for the scene.
    if (err != std::errc() || end != name.data() + name.size()) level_ = 0;
    button->setActive(offered());
}

bool HintButton::offered() const {
    if (level_ <= 0) return false;
    SettingsStore& s = game().settings();
    return s.getInt(keys::lossesInARow(level_)) >= kLossesBeforeAHint ||
           s.getInt(keys::hintUsed(level_)) == 1;
}

void HintButton::ShowHint() {
    if (showing_ || level_ <= 0) return;
    auto pull = firstStoredPull(game(), game().activeSceneName());
    GameObject* ball = slingshotBall(game());
    if (!pull || !ball) return;
    // offered() also accepts this flag, so the button returns on later starts even after a win has
    // reset the losses.
    game().settings().setInt(keys::hintUsed(level_), 1);
    std::vector<Vec2> path = launchPath(game(), *ball, pull->release, 1.1f, 22);
    if (path.empty()) return;
    const Vec2 rest = slingshotRest(*ball);

    GameObject& g = game().createObject("Hint Ball");
    auto& gs = g.addComponent<SpriteRenderer>();
    if (auto* sr = ball->getComponentInChildren<SpriteRenderer>()) {
        gs.picture = sr->picture;
        gs.size = sr->worldSize();
    }
    gs.color = kGhost;
    gs.sortingOrder = 30;
    g.setPosition({path[0].x, path[0].y, 0});
    ghostBall_ = &g;

    GameObject& l = game().createObject("Hint Pull");
    auto& lr = l.addComponent<LineRenderer>();
    lr.positions = {{rest.x, rest.y, 0}, {path[0].x, path[0].y, 0}};
    lr.startWidth = lr.endWidth = 0.05f;
    lr.startColor = lr.endColor = Color{1, 1, 1, 0.45f};
    lr.roundCaps = true;
    lr.sortingOrder = 29;
    pullLine_ = &l;

    path_ = std::make_unique<GhostDots>(dot, Color{1, 1, 1, 0.5f}, 0.11f, 29);
    // The ghost ball already marks the first point, so the dots begin at the second.
    path.erase(path.begin());
    path_->show(game(), path);
    ball_ = ball;
    showing_ = true;
}

void HintButton::hide() {
    showing_ = false;
    if (ghostBall_) game().destroy(*ghostBall_);
    if (pullLine_) game().destroy(*pullLine_);
    if (path_) path_->clear(game());
}

void HintButton::lateUpdate() {
    if (!showing_) return;
    // Gone with the next shot.
    GameObject* ball = ball_.get();
    if (!ball || slingshotShot(*ball)) hide();
}

} // namespace pf
