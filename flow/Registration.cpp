/*
 * Lists the flow and screen behaviours in the registry under text names, with the members that can
 * be reached by name. A type is added first, then its fields and operations are chained onto the
 * entry that add returns. Fields bind a name to a data member, operations bind a name to a method.
 * State that a behaviour works out for itself while running is left off, as with the cached
 * references of LevelUnlock and LevelTile.
 */
#include "flow/Registration.h"

#include "engine/FieldCodecs.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/AudioManager.h"
#include "flow/BGFlip.h"
#include "flow/BGMusic.h"
#include "flow/BGTextScript.h"
#include "flow/Background.h"
#include "flow/ButtonCanvas.h"
#include "flow/ConfirmDialog.h"
#include "flow/CounterStrip.h"
#include "flow/DestroyAfterLoad.h"
#include "flow/DntDestroyOnLoad.h"
#include "flow/HintButton.h"
#include "flow/HitFeedback.h"
#include "flow/LevelNameTextScript.h"
#include "engine/ui/ScrollRect.h"
#include "flow/LevelProgress.h"
#include "flow/LevelRecord.h"
#include "flow/LevelSelctionCanvas.h"
#include "flow/LevelTile.h"
#include "flow/LevelUnlock.h"
#include "flow/MMCanvas.h"
#include "flow/MechanismCard.h"
#include "flow/PausePanel.h"
#include "flow/SettingsPanel.h"
#include "flow/ShotGuide.h"
#include "flow/ShotTrail.h"
#include "flow/SoundSettings.h"
#include "flow/SortingScript.h"
#include "flow/loading.h"

namespace pf {

// The names are plain strings, so the compiler checks the member pointers but not the text beside
// them. Renaming a member in C++ therefore leaves its registered name as it was, and anything that
// looks it up by text still depends on the old spelling.
void registerFlowBehaviours(Registry& r) {
    // Restart and LevelSelection are also what the pause panel's buttons use, which is why
    // PausePanel has no such operations of its own.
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
        .field("loseTitle", &ButtonCanvas::loseTitle)
        .field("loseIcon", &ButtonCanvas::loseIcon)
        .field("bombTitle", &ButtonCanvas::bombTitle)
        .field("bombSlogan", &ButtonCanvas::bombSlogan)
        .field("bombPicture", &ButtonCanvas::bombPicture)
        .op("Win", &ButtonCanvas::Win)
        .op("Fail", &ButtonCanvas::Fail)
        .op("ShowPlayerInfo", &ButtonCanvas::ShowPlayerInfo)
        .op("ShowFreeBall", &ButtonCanvas::ShowFreeBall)
        .op("Restart", &ButtonCanvas::Restart)
        .op("Next", &ButtonCanvas::Next)
        .op("LevelSelection", &ButtonCanvas::LevelSelection)
        .op("Forward", &ButtonCanvas::Forward)
        .op("Backward", &ButtonCanvas::Backward);

    // The spelling of the type name matches the class and has to stay the same in both places that
    // use it as text. GoToLevel takes the level as a string, unlike the other operations here.
    // BasketBallFlip has an empty body, so calling it by name changes nothing.
    r.add<LevelSelctionCanvas>("LevelSelctionCanvas")
        .field("levelContainer", &LevelSelctionCanvas::levelContainer)
        .field("difference", &LevelSelctionCanvas::difference)
        .field("initialValue", &LevelSelctionCanvas::initialValue)
        .field("flipGameManager", &LevelSelctionCanvas::flipGameManager)
        .field("flipSmoke", &LevelSelctionCanvas::flipSmoke)
        .op("GoToLevel", &LevelSelctionCanvas::GoToLevel)
        .op("UnlockAll", &LevelSelctionCanvas::UnlockAll)
        .op("Top", &LevelSelctionCanvas::Top)
        .op("BasketBallFlip", &LevelSelctionCanvas::BasketBallFlip);
    // text, pinImage and button are not listed because the first update finds them from the
    // button's own children and components. previousLevel counts from the level before: 0 makes
    // this the button of level 1, and lvl1 keeps it open whatever is saved.
    r.add<LevelUnlock>("LevelUnlock")
        .field("previousLevel", &LevelUnlock::previousLevel)
        .field("locked", &LevelUnlock::locked)
        .field("unlockedHolder", &LevelUnlock::unlockedHolder)
        .field("lvl1", &LevelUnlock::lvl1);

    r.add<loading>("loading").op("ActivateScene", &loading::ActivateScene);
    // Names are case-sensitive here: banner is the pop-up object, Banner is the operation that
    // opens the store page and hides it.
    r.add<MMCanvas>("MMCanvas")
        .field("banner", &MMCanvas::banner)
        .op("LevelSelection", &MMCanvas::LevelSelection)
        .op("Banner", &MMCanvas::Banner)
        .op("Close", &MMCanvas::Close)
        .op("PrivacyPolicy", &MMCanvas::PrivacyPolicy);
    r.add<BGMusic>("BGMusic");
    r.add<DntDestroyOnLoad>("DntDestroyOnLoad");
    r.add<DestroyAfterLoad>("DestroyAfterLoad");
    // Fail is a field here but an operation on ButtonCanvas; names belong to their own type, so
    // the two do not clash.
    r.add<AudioManager>("AudioManager")
        .field("ColSound", &AudioManager::ColSound)
        .field("Fail", &AudioManager::Fail)
        .field("AirStrike", &AudioManager::AirStrike)
        .field("AirStrikeLong", &AudioManager::AirStrikeLong)
        .field("AirStrikeShort", &AudioManager::AirStrikeShort)
        .field("BallFall", &AudioManager::BallFall)
        .field("BallAirFall", &AudioManager::BallAirFall)
        .field("CompSound", &AudioManager::CompSound)
        .field("Tap", &AudioManager::Tap)
        .field("Swipe", &AudioManager::Swipe)
        .field("CompSound1", &AudioManager::CompSound1)
        .field("PowerUp", &AudioManager::PowerUp)
        .field("Spring", &AudioManager::Spring)
        .field("ButtonTap", &AudioManager::ButtonTap)
        .field("Success", &AudioManager::Success);
    r.add<ConfirmDialog>("ConfirmDialog")
        .field("panel", &ConfirmDialog::panel)
        .field("question", &ConfirmDialog::question)
        .field("yesLabel", &ConfirmDialog::yesLabel)
        .op("Yes", &ConfirmDialog::Yes)
        .op("No", &ConfirmDialog::No);
    // Music and sound get separate operations without arguments, while the helpers that take a
    // settings key stay private and unregistered.
    r.add<SettingsPanel>("SettingsPanel")
        .field("panel", &SettingsPanel::panel)
        .field("musicSwitch", &SettingsPanel::musicSwitch)
        .field("soundSwitch", &SettingsPanel::soundSwitch)
        .field("musicSwitchImage", &SettingsPanel::musicSwitchImage)
        .field("soundSwitchImage", &SettingsPanel::soundSwitchImage)
        .field("musicSteps", &SettingsPanel::musicSteps)
        .field("soundSteps", &SettingsPanel::soundSteps)
        .op("Open", &SettingsPanel::Open)
        .op("Close", &SettingsPanel::Close)
        .op("ToggleMusic", &SettingsPanel::ToggleMusic)
        .op("ToggleSound", &SettingsPanel::ToggleSound)
        .op("MusicUp", &SettingsPanel::MusicUp)
        .op("MusicDown", &SettingsPanel::MusicDown)
        .op("SoundUp", &SettingsPanel::SoundUp)
        .op("SoundDown", &SettingsPanel::SoundDown)
        .op("ResetProgress", &SettingsPanel::ResetProgress);
    // The speed to return to is run-time state and stays unregistered.
    r.add<PausePanel>("PausePanel")
        .field("panel", &PausePanel::panel)
        .op("Pause", &PausePanel::Pause)
        .op("Resume", &PausePanel::Resume)
        .op("Settings", &PausePanel::Settings);
    // Nothing to set here: the volumes come from the saved settings.
    r.add<SoundSettings>("SoundSettings");
    r.add<LevelRecord>("LevelRecord");
    r.add<LevelProgress>("LevelProgress")
        .field("starLevels", &LevelProgress::starLevels)
        .field("totalText", &LevelProgress::totalText)
        .field("scroll", &LevelProgress::scroll)
        .field("chapterButtons", &LevelProgress::chapterButtons)
        .op("Jump", &LevelProgress::Jump);
    // There is no level field: start takes previousLevel + 1 from the LevelUnlock on the same
    // object, so that component and a RectTransform must be there. The order of stars matters,
    // since entry i is lit while i is below the best result; a best of 2 lights entries 0 and 1.
    // lockedSound may be left empty, and a refused tap then shakes without sound.
    r.add<LevelTile>("LevelTile")
        .field("stars", &LevelTile::stars)
        .field("starLit", &LevelTile::starLit)
        .field("starDark", &LevelTile::starDark)
        .field("nextMarker", &LevelTile::nextMarker)
        .field("lockedNumber", &LevelTile::lockedNumber)
        .field("lockedSound", &LevelTile::lockedSound)
        .op("Refuse", &LevelTile::Refuse);
    r.add<ShotGuide>("ShotGuide")
        .field("scene", &ShotGuide::scene)
        .field("finger", &ShotGuide::finger)
        .field("dot", &ShotGuide::dot);
    r.add<HintButton>("HintButton")
        .field("button", &HintButton::button)
        .field("dot", &HintButton::dot)
        .op("ShowHint", &HintButton::ShowHint);
    // spacing and maxDots together limit the length of the trail. At the defaults, 90 dots at
    // least 0.28 apart cover 89 gaps, about 25 world units or more, after which no dot is added
    // until the next shot.
    r.add<ShotTrail>("ShotTrail")
        .field("dot", &ShotTrail::dot)
        .field("spacing", &ShotTrail::spacing)
        .field("maxDots", &ShotTrail::maxDots);
    r.add<CounterStrip>("CounterStrip")
        .field("infoPanel", &CounterStrip::infoPanel)
        .field("strip", &CounterStrip::strip)
        .field("balls", &CounterStrip::balls)
        .field("pins", &CounterStrip::pins)
        .field("stripBallIcon", &CounterStrip::stripBallIcon)
        .field("panelBallIcon", &CounterStrip::panelBallIcon);
    r.add<HitFeedback>("HitFeedback")
        .field("pointsPerPin", &HitFeedback::pointsPerPin)
        .field("shakeSeconds", &HitFeedback::shakeSeconds)
        .field("shakeSize", &HitFeedback::shakeSize)
        .field("slowSpeed", &HitFeedback::slowSpeed)
        .field("slowSeconds", &HitFeedback::slowSeconds);
    // types, pictures and texts are parallel lists, and entries beyond the shortest are ignored:
    // five types with four pictures give at most four cards. Their order is also the priority,
    // because the first mechanism that is present and not yet seen gets the card and the search
    // stops there. The entries in types are compared with type names as exact text, so renaming a
    // mechanism's type means changing its entry too.
    r.add<MechanismCard>("MechanismCard")
        .field("card", &MechanismCard::card)
        .field("image", &MechanismCard::image)
        .field("text", &MechanismCard::text)
        .field("types", &MechanismCard::types)
        .field("pictures", &MechanismCard::pictures)
        .field("texts", &MechanismCard::texts)
        .field("showSeconds", &MechanismCard::showSeconds);
    r.add<Background>("Background").field("bgs", &Background::bgs).field("byPosition", &Background::byPosition);
    r.add<BGFlip>("BGFlip").field("bg", &BGFlip::bg);
    r.add<LevelNameTextScript>("LevelNameTextScript");
    r.add<BGTextScript>("BGTextScript");
    r.add<SortingScript>("SortingScript");
}

} // namespace pf
