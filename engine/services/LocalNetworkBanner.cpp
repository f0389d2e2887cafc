/*
 * Loads a banner through a shared ad unit and keeps the wish to show it apart from the view
 * itself. Show and Hide may come before the load ends: they set `visible`, which Loaded consults
 * once the view exists. Impression and payment are raised together, when the view goes from hidden
 * to showing.
 */
#include "engine/services/LocalNetworkBanner.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/services/AdBannerView.h"
#include "engine/services/LocalNetworkAd.h"

namespace engine {

LocalNetworkBanner::LocalNetworkBanner(LocalAdUnit* u, NetworkAdSize s, NetworkAdPosition p)
    : unit(u), size(s), position(p) {}

void LocalNetworkBanner::LoadAd() {
    if (!unit) {
        OnBannerAdLoadFailed.Raise("The ad unit is not set up for this app.");
        return;
    }
    // Held weakly so that a pending load does not keep the banner alive; if it is gone, the fill
    // is not taken from the unit.
    const std::weak_ptr<LocalNetworkBanner> self = weak_from_this();
    const bool started = unit->Load([self](const std::string& error) {
        auto banner = self.lock();
        if (!banner) return;
        if (!error.empty()) {
            banner->OnBannerAdLoadFailed.Raise(error);
            return;
        }
        banner->unit->Take();
        banner->Loaded();
    });
    if (!started) OnBannerAdLoadFailed.Raise("A banner of this unit is already loading.");
}

void LocalNetworkBanner::Loaded() {
    if (!World::CurrentOrNull()) return;
    const bool rect = size == NetworkAdSize::MediumRectangle;
    const glm::vec2 pixels = rect ? glm::vec2{300, 250} : glm::vec2{0, 60};
    AdBannerView& created =
        AdBannerView::Create(World::Current(),
                             position == NetworkAdPosition::Top ? AdBannerPlacement::TopCenter
                                                                : AdBannerPlacement::BottomLeft,
                             pixels, LocalNetworkAd::networkName);
    view = Ref<AdBannerView>(created);
    // Raised before `visible` is read, so a handler that calls Hide keeps the new banner off the
    // screen.
    OnBannerAdLoaded.Raise();
    if (visible) Show();
}

void LocalNetworkBanner::Show() {
    visible = true;
    // A view already showing is not paid for twice, while Hide followed by Show pays again.
    if (!unit || !view || view->Showing()) return;
    view->Show();
    OnAdImpressionRecorded.Raise();
    OnAdPaid.Raise(AdPaidValue{.valueMicros = std::llround(unit->Settings().revenue * 1e6),
                               .currencyCode = "USD",
                               .precision = 1});
}

void LocalNetworkBanner::Hide() {
    visible = false;
    if (view) view->Hide();
}

void LocalNetworkBanner::Destroy() {
    // Cleared so that a load finishing after this does not put its view on screen.
    visible = false;
    if (view) view->Destroy();
    view.Reset();
}

bool LocalNetworkBanner::Showing() const {
    return view && view->Showing();
}

}  // namespace engine
