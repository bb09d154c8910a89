#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// The main menu's canvas: the way to the level selection, the store-page and privacy-policy links, a
/// promotional pop-up, and quitting on the back key once the player says yes (without a question
/// dialog in the scene, while the back key is held).
class MMCanvas : public Behaviour {
public:
    /// A promotional pop-up of our own (not an ad of the ad service).
    Ref<GameObject> banner;

    void start() override;
    void update() override;

    void LevelSelection();
    /// Opens the app's store page and hides the pop-up.
    void Banner();
    void Close();
    void PrivacyPolicy();
};

} // namespace pf
