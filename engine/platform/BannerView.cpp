/*
 * Forwards banner calls to the SDK under the object's id, and drops them once it is released.
 */
#include "engine/platform/BannerView.h"

#include "engine/platform/AdSdk.h"

namespace pf {

BannerView::BannerView(AdSdk& sdk, std::string adUnitId, AdSize size, AdPosition position)
    : AdUnit(sdk, AdKind::Banner, std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() { release(); }

void BannerView::load(const AdRequest& request) {
    if (!released()) sdk_.load(id_, request, nullptr, "BannerView.load");
}

void BannerView::show() {
    if (!released()) sdk_.show(id_, "BannerView.show");
}

void BannerView::hide() {
    if (!released()) sdk_.setBannerShown(id_, false, "BannerView.hide");
}

// Ends the banner while the C++ object lives on; the destructor's later release then does nothing.
void BannerView::destroy() {
    release("BannerView.destroy");
}

} // namespace pf
