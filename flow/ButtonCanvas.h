#pragma once
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class Animator;
class GameManagerNew;
class UIImage;
class UIText;

/// The level HUD: level label, the two counters on a sliding info panel, the free-ball notice, the
/// win and lose panels, and the buttons that restart, go on or go back. Records a won level as passed.
class ButtonCanvas : public Behaviour {
public:
    Ref<GameObject> winPanel;
    Ref<GameObject> losePanel;
    Ref<Animator> infoPanel;
    Ref<UIText> ballsText;
    Ref<UIText> pinsText;
    std::vector<Ref<Animator>> stars;
    std::vector<std::string> winSlogans;
    std::vector<std::string> loseSlogans;
    Ref<UIText> winText;
    Ref<UIText> loseText;
    Ref<UIText> levelNumber;
    Ref<GameObject> freeball;
    /// The lose panel's title and picture, which say why the level was lost: a bomb went off, or the
    /// balls ran out (as authored).
    Ref<UIText> loseTitle;
    Ref<UIImage> loseIcon;
    std::string bombTitle = "BOOM!";
    std::string bombSlogan = "A bomb went off";
    PictureRef bombPicture;
    Ref<GameManagerNew> gm;

    void start() override;
    void update() override;

    void Win();
    void Fail();
    void ShowPlayerInfo();
    Routine ShowFreeBall();
    void Restart();
    void Next();
    void LevelSelection();
    void Forward();
    void Backward();

private:
    void showInterstitial();
};

} // namespace pf
