/*
 * Copies the name of the object two levels up into this object's UIText once, at start, and throws
 * MissingReference if there is no such ancestor.
 */
#include "flow/LevelNameTextScript.h"

#include "engine/Game.h"
#include "engine/ui/UIText.h"

namespace pf {

void LevelNameTextScript::start() {
    myTex = gameObject().getComponent<UIText>();
    GameObject* parent = gameObject().parent();
    GameObject* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent) throw MissingReference("no grandparent to take the name of");
    myTex->text = grandparent->name();
}

} // namespace pf
