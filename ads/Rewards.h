#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace pf {

/// The rewarded-ad hook that the level HUD's restart counter and the flip mode's level counter call every
/// third time. One survives scene loads (Game::instance<Rewards>()); later copies remove themselves.
/// The hook shows nothing.
class Rewards : public Behaviour {
public:
    /// Authored, read by nothing.
    std::string adID;

    void awake() override;
    /// Virtual so that a test double can see the calls.
    virtual void ShowAd(const std::string& zone = "");
};

} // namespace pf
