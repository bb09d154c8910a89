#include "flow/Registration.h"

#include "engine/FieldCodecs.h"
#include "engine/anim/Animator.h"
#include "engine/ui/UIText.h"
#include "flow/ButtonCanvas.h"

namespace pf {

void registerFlowBehaviours(Registry& r) {
    r.add<ButtonCanvas>("ButtonCanvas")
        .field("winPanel", &ButtonCanvas::winPanel)
        .field("losePanel", &ButtonCanvas::losePanel)
        .field("infoPanel", &ButtonCanvas::infoPanel)
        .field("ballsText", &ButtonCanvas::ballsText)
        .field("pinsText", &ButtonCanvas::pinsText)
        .field("stars", &ButtonCanvas::stars)
        .field("winSlogans", &ButtonCanvas::winSlogans)
        .field("loseSlogans", &ButtonCanvas::loseSlogans)
        .field("winText", &ButtonCanvas::winText)
        .field("loseText", &ButtonCanvas::loseText)
        .field("levelNumber", &ButtonCanvas::levelNumber)
        .field("freeball", &ButtonCanvas::freeball)
        .op("Win", &ButtonCanvas::Win)
        .op("Fail", &ButtonCanvas::Fail)
        .op("ShowPlayerInfo", &ButtonCanvas::ShowPlayerInfo)
        .op("ShowFreeBall", &ButtonCanvas::ShowFreeBall)
        .op("Restart", &ButtonCanvas::Restart)
        .op("Next", &ButtonCanvas::Next)
        .op("LevelSelection", &ButtonCanvas::LevelSelection)
        .op("Forward", &ButtonCanvas::Forward)
        .op("Backward", &ButtonCanvas::Backward);
}

} // namespace pf
