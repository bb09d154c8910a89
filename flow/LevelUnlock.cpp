/*
 * Keeps one level button in step with the saved settings. The first update finds the pin, button
 * and number; after that a frame compares the saved state with what is shown and rewrites the
 * button on a change. LevelTile also calls showOpen from its lateUpdate, which relies on update
 * having filled those references.
 */
#include "flow/LevelUnlock.h"

#include "engine/Game.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/ConfirmDialog.h"

namespace pf {

void LevelUnlock::update() {
    GameObject& me = gameObject();
    GameObject* pin = me.child(0);
    if (!pin) throw MissingReference("a level button needs its pin as first child");
    if (shown_ == Shown::Nothing) {
        pinImage = pin->getComponent<UIImage>();
        button = me.getComponent<UIButton>();
        text = me.getComponentInChildren<UIText>(true);
        // The number rides on the pin.
        GameObject& label = text->gameObject();
        // Keeping its place while changing parent stops the number jumping on screen.
        if (label.parent() != pin) {
            if (auto* rt = label.getComponent<RectTransform>()) rt->setParentKeepingPlace(pin);
            else label.setParent(pin, true);
        }
    }
    // keyFor_ starts at -1, so a previousLevel of 0 still builds its key.
    if (keyFor_ != previousLevel) {
        key_ = std::to_string(previousLevel);
        keyFor_ = previousLevel;
    }
    const bool open = game().settings().getInt(key_) == 1 || lvl1;
    if (open && shown_ != Shown::Open) showOpen();
    else if (!open && shown_ != Shown::Locked) showLocked();

    // One key press must not lose everything: the erase asks first.
    if (game().input().keyPressed(Key::D)) askToEraseEverything(game());
}

// With previousLevel 4, setting "4" opens this button and it reads 5.
void LevelUnlock::showOpen() {
    pinImage->picture = unlockedHolder;
    Ref<Rigidbody2D> body = pinImage->gameObject().getComponent<Rigidbody2D>();
    body->setBodyType(BodyType::Dynamic);
    text->setEnabled(true);
    text->text = std::to_string(previousLevel + 1);
    button->interactable = true;
    shown_ = Shown::Open;
}

void LevelUnlock::showLocked() {
    pinImage->picture = locked;
    Ref<Rigidbody2D> body = pinImage->gameObject().getComponent<Rigidbody2D>();
    // A static body holds the pin still while locked.
    body->setBodyType(BodyType::Static);
    text->setEnabled(false);
    button->interactable = false;
    shown_ = Shown::Locked;
}

} // namespace pf
