#include "launchers/TrajectoryNew.h"

#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/render/LineRenderer.h"
#include "launchers/PlayerController.h"

namespace pf {

void TrajectoryNew::start() {
    GameObject& line = game().createObject(vocab::kTrajectory, &gameObject());
    lr = &line.addComponent<LineRenderer>();
    lr->startWidth = 0.05f;
    lr->endWidth = 0.05f;
}

void TrajectoryNew::update() {
    // A spent ball lies loose without its slingshot behaviour: it has nothing to aim.
    if (!game().input().pointerHeld() || !gameObject().getComponent<PlayerController>()) {
        lr->setEnabled(false);
        return;
    }
    lr->setEnabled(true);
    Vec2 p = game().pointerWorld();
    lr->positions = {gameObject().position(), Vec3(-p.x, -p.y, 0)};
}

} // namespace pf
