/*
 * Switches components on and off; the game hears of a real change, and only once attached.
 */
#include "engine/Component.h"

#include "engine/Game.h"

namespace pf {

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (attached()) game().componentActiveChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !removed_ && owner_ && owner_->activeInHierarchy(); }

} // namespace pf
