/*
 * On waking, copies the name of the object two levels up into the text mesh on its own object, and
 * throws if there is no grandparent.
 */
#include "flow/SortingScript.h"

#include "engine/Game.h"
#include "engine/render/TextMesh.h"

namespace pf {

void SortingScript::awake() {
    myMesh = gameObject().getComponent<TextMesh>();
    myText = myMesh;
    myMesh->sortingOrder = 2;
    GameObject* parent = gameObject().parent();
    GameObject* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent) throw MissingReference("no grandparent to take the name of");
    myText->text = grandparent->name();
    myText->fontSize = 300;
}

} // namespace pf
