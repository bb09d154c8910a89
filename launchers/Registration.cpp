/*
 * Binds text names to C++ member pointers for eight behaviour classes, so that an object can be
 * built and its fields set by name. A single call fills the registry it is given and keeps nothing
 * itself. Each chain starts with the class name, then lists its fields, and for one class also
 * methods callable by name. The strings match the member names, so renaming a member means
 * deciding whether its string, and the data using it, changes too.
 */
#include "launchers/Registration.h"

#include "engine/FieldCodecs.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UIText.h"
#include "launchers/BonusMenu.h"
#include "launchers/Hoop.h"
#include "launchers/KickTurns.h"
#include "launchers/PlayerController.h"
#include "launchers/PlayerController2.h"
#include "launchers/ThrowTurns.h"
#include "launchers/Trajectory.h"
#include "launchers/TrajectoryNew.h"

namespace pf {

void registerLauncherBehaviours(Registry& r) {
    r.add<PlayerController>("PlayerController")
        .field("ball", &PlayerController::ball)
        .field("maxStretch", &PlayerController::maxStretch)
        .field("minStretch", &PlayerController::minStretch)
        .field("releaseTime", &PlayerController::releaseTime)
        .field("minVelocity", &PlayerController::minVelocity)
        .field("startingWidth", &PlayerController::startingWidth)
        .field("endingWidth", &PlayerController::endingWidth)
        .field("lr1", &PlayerController::lr1)
        .field("lr2", &PlayerController::lr2)
        .field("patch", &PlayerController::patch);
    // No fields: the line renderer is made in start and its widths are set there.
    r.add<TrajectoryNew>("TrajectoryNew");

    // Only the two templates are set from outside. The ball, the press flags and the dots are run
    // state, and power and the dot count are const members.
    r.add<Trajectory>("Trajectory")
        .field("TrajectoryPointTemplate", &Trajectory::TrajectoryPointTemplate)
        .field("BallTemplate", &Trajectory::BallTemplate);

    r.add<PlayerController2>("PlayerController2")
        .field("speed", &PlayerController2::speed)
        .field("curveAfter", &PlayerController2::curveAfter)
        .field("curveAmount", &PlayerController2::curveAmount);

    r.add<Hoop>("Hoop").field("radius", &Hoop::radius);
    // The manager and the hint dots are private; start and update fill them.
    r.add<ThrowTurns>("ThrowTurns")
        .field("launcherTemplate", &ThrowTurns::launcherTemplate)
        .field("launcher", &ThrowTurns::launcher)
        .field("margin", &ThrowTurns::margin);
    r.add<KickTurns>("KickTurns")
        .field("ball", &KickTurns::ball)
        .field("restSpeed", &KickTurns::restSpeed)
        .field("restTime", &KickTurns::restTime)
        .field("margin", &KickTurns::margin);
    // The ops register methods rather than values, so these three can be called by name.
    r.add<BonusMenu>("BonusMenu")
        .field("backScene", &BonusMenu::backScene)
        .field("nextScene", &BonusMenu::nextScene)
        .field("title", &BonusMenu::title)
        .field("label", &BonusMenu::label)
        .op("Open", &BonusMenu::Open)
        .op("Back", &BonusMenu::Back)
        .op("Next", &BonusMenu::Next);
}

} // namespace pf
