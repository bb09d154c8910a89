/*
 * Plays a looping demonstration of the stored pull with a finger and a ghost ball until the first
 * shot. The start method checks the scene and the saved flag, creates the helper objects and
 * launches guide(), which animates them over many frames. Meanwhile lateUpdate watches the real
 * ball and steers the routine through running_ and hidden_.
 */
#include "flow/ShotGuide.h"

#include <algorithm>

#include "core/PlayerController1New.h"
#include "core/TrajectoryNew2.h"
#include "engine/Game.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/PlayerKeys.h"

namespace pf {

namespace {
constexpr float kPullSeconds = 1.1f;
constexpr float kHoldSeconds = 0.9f;
constexpr float kRestSeconds = 0.5f;
const Color kGhost{1, 1, 1, 0.45f};

// Eases in and out for t from 0 to 1: 0.25 gives about 0.16, 0.5 gives 0.5 and 0.75 about 0.84.
float smooth(float t) {
    return t * t * (3 - 2 * t);
}
} // namespace

void ShotGuide::start() {
    if (game().activeSceneName() != scene || game().settings().getInt(keys::kGuided) == 1) return;
    pull_ = firstStoredPull(game(), scene);
    GameObject* ball = slingshotBall(game());
    // Leaving here keeps running_ false, so lateUpdate has nothing to do or clean up.
    if (!pull_ || !ball) return;
    ball_ = ball;

    GameObject& f = game().createObject("Guide Finger");
    auto& fs = f.addComponent<SpriteRenderer>();
    fs.picture = finger;
    fs.size = {0.9f, 1.05f};
    // Pointing down at the ball, the hand above it: clear of the banner along the bottom.
    fs.flipY = true;
    fs.sortingOrder = 31;
    finger_ = &f;
    GameObject& g = game().createObject("Guide Ball");
    auto& gs = g.addComponent<SpriteRenderer>();
    if (auto* sr = ball->getComponentInChildren<SpriteRenderer>()) {
        gs.picture = sr->picture;
        gs.size = sr->worldSize();
    }
    gs.color = kGhost;
    gs.sortingOrder = 30;
    ghostBall_ = &g;
    path_ = std::make_unique<GhostDots>(dot, Color{1, 1, 1, 0.55f}, 0.1f, 29);
    running_ = true;
    setVisible(false);
    guide();
}

void ShotGuide::setVisible(bool on) {
    if (finger_) finger_->setActive(on);
    if (ghostBall_) ghostBall_->setActive(on);
    if (!on && path_) path_->clear(game());
}

Routine ShotGuide::guide() {
    co_await wait(0.6f);
    while (running_) {
        GameObject* ball = ball_.get();
        if (!ball) break;
        const Vec2 rest = ball->getComponent<TrajectoryNew2>()->initialPos;
        const Vec2 grab = rest; // the finger takes the ball at its middle
        // Time keeps counting while hidden_ is set, so a pull interrupted by the player reappears
        // further along instead of starting over.
        for (float t = 0; t <= kPullSeconds && running_; t += game().deltaTime()) {
            if (!hidden_) {
                const Vec2 at = lerp(grab, pull_->release, smooth(std::min(1.0f, t / kPullSeconds)));
                setVisible(true);
                std::vector<Vec2> held = launchPath(game(), *ball, at, 0, 2);
                // The fingertip (the flipped picture's lower left) on the ball it holds.
                const Vec2 tip = held.empty() ? at : held[0];
                // The offsets place the picture's middle up and to the right, so that its
                // fingertip lands on tip.
                finger_->setPosition({tip.x + 0.09f, tip.y + 0.44f, 0});
                ghostBall_->setPosition({tip.x, tip.y, 0});
            }
            co_await nextFrame();
        }
        // The path appears only once the pull is complete, stays for the hold time and is cleared
        // by setVisible(false).
        if (running_ && !hidden_) path_->show(game(), launchPath(game(), *ball, pull_->release, 0.9f, 16));
        co_await wait(kHoldSeconds);
        setVisible(false);
        co_await wait(kRestSeconds);
    }
}

void ShotGuide::lateUpdate() {
    if (!running_) return;
    GameObject* ball = ball_.get();
    auto* trajectory = ball ? ball->getComponent<TrajectoryNew2>() : nullptr;
    // The first shot ends the guide for good; while the player pulls it steps aside.
    if (!trajectory || trajectory->isBallThrown) {
        // Saved only for a real shot. If the ball or its trajectory is gone, the guide ends here
        // too, but the flag stays unset and it can run again another time.
        if (trajectory) game().settings().setInt(keys::kGuided, 1);
        running_ = false;
        setVisible(false);
        if (finger_) game().destroy(*finger_);
        if (ghostBall_) game().destroy(*ghostBall_);
        path_.reset();
        stopAllRoutines();
        return;
    }
    const bool pressed = ball->getComponent<PlayerController1New>()->isPressed;
    // Hides once, as the press begins. After release guide() makes the pieces visible again at its
    // next pull step.
    if (pressed && !hidden_) setVisible(false);
    hidden_ = pressed;
}

} // namespace pf
