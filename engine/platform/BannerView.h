#pragma once
#include <string>

#include "engine/platform/AdRequest.h"
#include "engine/platform/AdUnit.h"

namespace pf {

/// A banner slot. Once loaded it is on screen unless hidden; hide and show only change that.
/// Destroying it (or the object going away) takes it off the screen and stops its events.
class BannerView : public AdUnit {
public:
    BannerView(AdSdk& sdk, std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView() override;

    void load(const AdRequest& request);
    void show();
    void hide();
    void destroy();

    [[nodiscard]] AdSize size() const { return size_; }
    [[nodiscard]] AdPosition position() const { return position_; }

private:
    AdSize size_;
    AdPosition position_;
};

} // namespace pf
