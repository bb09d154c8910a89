/*
 * Decides on each update whether a level button is open, then sets its pin picture, number and
 * click state to match. The pin, button and label are looked up again each time, so the public
 * references hold what the last update found.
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
    pinImage = pin->getComponent<UIImage>();
    button = me.getComponent<UIButton>();
    text = me.getComponentInChildren<UIText>(true);

    // The number rides on the pin.
    GameObject& label = text->gameObject();
    // Holds only until the label hangs on the pin, so the move is made once.
    if (label.parent() != pin) {
        if (auto* rt = label.getComponent<RectTransform>()) rt->setParentKeepingPlace(pin);
        else label.setParent(pin, true);
    }

    Ref<Rigidbody2D> body = pin->getComponent<Rigidbody2D>();
    // The key is the bare number of the level before: with previousLevel 4, key "4" must hold 1,
    // and the button then shows 5.
    if (game().settings().getInt(std::to_string(previousLevel)) == 1 || lvl1) {
        pinImage->picture = unlockedHolder;
        body->setBodyType(BodyType::Dynamic);
        text->setEnabled(true);
        text->text = std::to_string(previousLevel + 1);
        button->interactable = true;
    } else {
        pinImage->picture = locked;
        body->setBodyType(BodyType::Static);
        text->setEnabled(false);
        button->interactable = false;
    }

    // One key press must not lose everything: the erase asks first.
    if (game().input().keyPressed(Key::D)) askToEraseEverything(game());
}

} // namespace pf
