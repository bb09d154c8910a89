/*
 * Takes a lost ball out of play and brings in the next. Until `comp` is set, a player object
 * entering the zone has its parent destroyed, and Instati() later resets the camera and creates a
 * new ball at the position start() remembered.
 */
#include "flip/DeadScript.h"

#include "ads/GameManager.h"
#include "core/Vocabulary.h"
#include "engine/physics/Collider2D.h"
#include "flip/FlipSupport.h"
#include "flip/PlayerScript.h"

namespace pf {

namespace {
const std::string kBallRoot = "Ball";
constexpr float kNewBallAfter = 1;
constexpr int kLossesBeforeOffer = 5;
const Vec3 kCameraHome{0, 0, -10};
} // namespace

void DeadScript::start() {
    GameObject* ball = game().find(kBallRoot);
    if (!ball) throw MissingReference("no object named \"Ball\" to start new balls at");
    startPos = ball->position();
}

void DeadScript::onTriggerEnter(Collider2D& other) {
    GameObject& lost = other.gameObject();
    if (!lost.compareTag(vocab::kPlayer) || flip::firstLive<PlayerScript>(game(), "PlayerScript").comp)
        return;
    flip::playAny(game(), flip::audio(game()).Fail);
    // Without a parent the throw comes before invoke(), so no new ball is scheduled.
    if (GameObject* assembly = lost.parent())
        game().destroy(*assembly);
    else
        throw MissingReference("the lost ball has no parent to remove");
    invoke("Instati", kNewBallAfter);
    // Losses one to five raise deads to 5; the sixth resets it to 0, even if no offer is made.
    if (deads < kLossesBeforeOffer) {
        ++deads;
    } else {
        if (game().settings().getInt(vocab::kPowerUps) == 0)
            flip::firstLive<GameManager>(game(), "GameManager").offerCanvasDisplay();
        deads = 0;
    }
}

void DeadScript::Instati() {
    flip::mainCameraObject(game()).setPosition(kCameraHome);
    game().instantiate(PlayerTemplate, startPos, Vec3{});
}

} // namespace pf
