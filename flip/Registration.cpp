/*
 * Binds the flip behaviours to the names by which their fields and methods are reached. Each add
 * names a type, each field exposes a member to be filled from outside, and each op makes a method
 * callable by name. The strings are a contract: a timer started with a method's name depends on
 * the same spelling here, so a rename must change both. State that a behaviour builds up while
 * running is mostly left out.
 */
#include "flip/Registration.h"

#include "engine/FieldCodecs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIText.h"
#include "flip/BallPowerScript.h"
#include "flip/ButtonManager.h"
#include "flip/CameraFollow.h"
#include "flip/DeadScript.h"
#include "flip/GravityScript.h"
#include "flip/LevelSelection.h"
#include "flip/LockedLevels.h"
#include "flip/MainMenuBall.h"
#include "flip/MainMenuScript.h"
#include "flip/ObstacleMove.h"
#include "flip/ObstacleRotate.h"
#include "flip/ObstacleScript.h"
#include "flip/PlanePowerScript.h"
#include "flip/PlayerScript.h"
#include "flip/SceneLink.h"

namespace pf {

void registerFlipBehaviours(Registry& r) {
    // EffectPos, PowerUpButton and PowerUpText are not listed because start looks them up in the
    // scene. ObsTrue and GenerateParticles must stay as ops, since PlayerScript schedules them by
    // name.
    r.add<PlayerScript>("PlayerScript")
        .field("hand", &PlayerScript::hand)
        .field("Effects", &PlayerScript::Effects)
        .field("myCol", &PlayerScript::myCol)
        .field("GameManager", &PlayerScript::GameManager)
        .field("hitImpact", &PlayerScript::hitImpact)
        .field("lastLevel", &PlayerScript::lastLevel)
        .op("PowerUp", &PlayerScript::PowerUp)
        .op("Levelpaar", &PlayerScript::Levelpaar)
        .op("ObsTrue", &PlayerScript::ObsTrue)
        .op("GenerateParticles", &PlayerScript::GenerateParticles)
        .op("LoadNextScene", &PlayerScript::LoadNextScene);

    r.add<ButtonManager>("ButtonManager")
        .field("rightPos", &ButtonManager::rightPos)
        .field("reachedR", &ButtonManager::reachedR)
        .field("leftPos", &ButtonManager::leftPos)
        .field("reachedL", &ButtonManager::reachedL)
        .field("PowerPlane", &ButtonManager::PowerPlane)
        .field("levelNumber", &ButtonManager::levelNumber)
        .op("btnPower", &ButtonManager::btnPower)
        .op("Restart", &ButtonManager::Restart)
        .op("btnRight", &ButtonManager::btnRight)
        .op("btnLeft", &ButtonManager::btnLeft);
    // Both ops are started by name from PlanePowerScript::start, one repeating and one single.
    r.add<PlanePowerScript>("PlanePowerScript")
        .field("powerBall", &PlanePowerScript::powerBall)
        .op("GeneratePowerBall", &PlanePowerScript::GeneratePowerBall)
        .op("BallFall", &PlanePowerScript::BallFall);
    r.add<BallPowerScript>("BallPowerScript").field("hitImpact", &BallPowerScript::hitImpact);
    r.add<GravityScript>("GravityScript").op("truekarega", &GravityScript::truekarega);
    r.add<DeadScript>("DeadScript")
        .field("PlayerTemplate", &DeadScript::PlayerTemplate)
        .field("deads", &DeadScript::deads)
        .op("Instati", &DeadScript::Instati);

    // The four limits are checked by validate, which rejects a minimum above its maximum. Click
    // count, hold time and grab offset belong to a running press and are not exposed.
    r.add<ObstacleScript>("ObstacleScript")
        .field("ObstacelBG", &ObstacleScript::ObstacelBG)
        .field("xMin", &ObstacleScript::xMin)
        .field("xMax", &ObstacleScript::xMax)
        .field("yMin", &ObstacleScript::yMin)
        .field("yMax", &ObstacleScript::yMax);
    // The background's key is spelled differently from the one in ObstacleScript, so the two sets
    // of field data are not interchangeable.
    r.add<ObstacleMove>("ObstacleMove")
        .field("obstacleBG", &ObstacleMove::obstacleBG)
        .field("xMin", &ObstacleMove::xMin)
        .field("xMax", &ObstacleMove::xMax)
        .field("yMin", &ObstacleMove::yMin)
        .field("yMax", &ObstacleMove::yMax);
    // Needs no fields: its click count and time start at zero and change only in play.
    r.add<ObstacleRotate>("ObstacleRotate");

    // The fade value, the tap flag and the loading handle stay out, being runtime state.
    r.add<MainMenuScript>("MainMenuScript")
        .field("BG", &MainMenuScript::BG)
        .field("hand", &MainMenuScript::hand)
        .field("PlanePos", &MainMenuScript::PlanePos);
    r.add<MainMenuBall>("MainMenuBall")
        .field("Effects", &MainMenuBall::Effects)
        .field("myCol", &MainMenuBall::myCol)
        .op("LoadNextScene", &MainMenuBall::LoadNextScene);
    r.add<LevelSelection>("LevelSelection")
        .field("moving", &LevelSelection::moving)
        .op("Anim", &LevelSelection::Anim)
        .op("LoadScene", &LevelSelection::LoadScene);
    r.add<LockedLevels>("LockedLevels").op("UnLockLevels", &LockedLevels::UnLockLevels);
    r.add<CameraFollow>("CameraFollow")
        .field("xMax", &CameraFollow::xMax)
        .field("yMax", &CameraFollow::yMax)
        .field("xMin", &CameraFollow::xMin)
        .field("yMin", &CameraFollow::yMin)
        .field("Speed", &CameraFollow::Speed)
        .op("CamMove", &CameraFollow::CamMove);

    // An empty scene fails SceneLink's validate, so this field has to be filled; onBackKey may be
    // left at its default of false.
    r.add<SceneLink>("SceneLink")
        .field("scene", &SceneLink::scene)
        .field("onBackKey", &SceneLink::onBackKey)
        .op("Open", &SceneLink::Open);
}

} // namespace pf
