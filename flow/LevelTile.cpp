#include "flow/LevelTile.h"

#include <cmath>

#include "engine/Game.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/LevelProgress.h"
#include "flow/LevelUnlock.h"

namespace pf {

namespace {
constexpr float kShakeSeconds = 0.35f;
constexpr float kShakeWidth = 16;
// A press that moved further than this (screen pixels) was a scroll, not a tap.
constexpr float kTapSlop = 12;
constexpr float kNumberSize = 70;
constexpr float kLongNumberSize = 52;
} // namespace

void LevelTile::start() {
    unlock_ = gameObject().getComponent<LevelUnlock>();
    rect_ = gameObject().getComponent<RectTransform>();
    progress_ = game().findObjectOfType<LevelProgress>();
    level_ = unlock_->previousLevel + 1;
    // shake() swings around this x and returns to it, so the tile must already be in its resting
    // place here.
    baseX_ = rect_->anchoredPosition.x;
    lockedNumber->text = std::to_string(level_);
}

void LevelTile::update() {
    // Tapping a locked tile says no; a drag that starts on it scrolls the list.
    Input& in = game().input();
    UIButton* button = gameObject().getComponent<UIButton>();
    if (!button || button->interactable) {
        // Forgets a press that began while the tile was locked, so its release is not refused
        // after the tile opens.
        pressedHere_ = false;
        return;
    }
    if (in.pointerPressedThisFrame()) {
        pressedHere_ = rect_->screenRect().contains(in.pointerScreen());
        pressAt_ = in.pointerScreen();
    } else if (in.pointerReleasedThisFrame() && pressedHere_) {
        pressedHere_ = false;
        // A release 10 pixels from the press is still a tap and one 13 pixels away is not; either
        // way it must end on the tile.
        if ((in.pointerScreen() - pressAt_).magnitude() <= kTapSlop &&
            rect_->screenRect().contains(in.pointerScreen()))
            Refuse();
    }
}

void LevelTile::lateUpdate() {
    if (!progress_) progress_ = game().findObjectOfType<LevelProgress>();
    if (!progress_) return;
    const bool passed = progress_->passed(level_);
    bool open = progress_->open(level_) || unlock_->lvl1;
    // A level won after the one before it was skipped is open, whatever that one says.
    if (passed && !open) {
        unlock_->showOpen();
        open = true;
    }
    // The rest changes only with the progress: written again only then.
    const Shown now{passed, open, progress_->best(level_), passed && progress_->earnsStars(level_),
                    open && !passed && level_ == progress_->next()};
    if (shown_ && *shown_ == now) return;
    shown_ = now;
    unlock_->text->fontSize = level_ >= 100 ? kLongNumberSize : kNumberSize;
    lockedNumber->gameObject().setActive(!open);
    for (size_t i = 0; i < stars.size(); ++i) {
        stars[i]->gameObject().setActive(now.stars);
        stars[i]->picture = static_cast<int>(i) < now.best ? starLit : starDark;
    }
    nextMarker->setActive(now.next);
}

void LevelTile::Refuse() {
    if (lockedSound) lockedSound->play();
    // The sound plays on every refusal, but a second shake would fight the running one over the
    // tile's x.
    if (!shaking_) shake();
}

Routine LevelTile::shake() {
    shaking_ = true;
    // Unscaled-looking: the selection runs at game speed 1.
    for (float t = 0; t < kShakeSeconds; t += game().deltaTime()) {
        const float fade = 1 - t / kShakeSeconds;
        // The swing narrows steadily: halfway through, it reaches at most 8 units to either side.
        rect_->anchoredPosition.x = baseX_ + kShakeWidth * fade * std::sin(t * 55.0f);
        co_await nextFrame();
    }
    // The last step can leave a small offset, so the resting x is put back exactly.
    rect_->anchoredPosition.x = baseX_;
    shaking_ = false;
}

} // namespace pf
