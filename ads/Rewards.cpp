#include "ads/Rewards.h"

#include "engine/Game.h"

namespace pf {

void Rewards::awake() {
    if (Rewards* kept = game().instance<Rewards>(); kept && kept != this) {
        game().destroy(gameObject());
        return;
    }
    game().dontDestroyOnLoad(gameObject());
    game().setInstance(this);
}

void Rewards::ShowAd(const std::string& zone) {
    // No ad network zone is set up, so no zone leads anywhere yet.
    if (zone.empty()) return;
}

} // namespace pf
