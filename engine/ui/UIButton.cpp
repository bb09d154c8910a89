#include "engine/ui/UIButton.h"

#include "engine/Game.h"

namespace pf {

void UIButton::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    Game& g = game();
    // Copies: a handler may rebind the button or load a scene.
    auto bindings = onClick;
    for (auto& b : bindings)
        if (b && !b.call(g))
            g.reportError("button \"" + gameObject().name() + "\": the object bound to " + b.op + " is gone");
    auto listeners = listeners_;
    for (auto& f : listeners)
        g.guarded("button click", f);
}

Color UIButton::stateTint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

} // namespace pf
