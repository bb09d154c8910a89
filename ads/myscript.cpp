/*
 * Shows or hides the banner once at start, doing nothing without an AdService instance.
 */
#include "ads/myscript.h"

#include "ads/AdService.h"
#include "engine/Game.h"

namespace pf {

void myscript::start() {
    AdService* ads = game().instance<AdService>();
    if (!ads) return;
    if (isBanner) ads->showBanner();
    else ads->hideBanner();
}

} // namespace pf
