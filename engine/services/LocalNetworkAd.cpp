/*
 * Presents one full-screen ad and turns its life on screen into events. Show spends the ad on its
 * first call, hands an overlay the content and callbacks, then raises opened, impression and paid
 * in that order. Closing comes back later through a weak pointer, and Destroy closes an overlay
 * that is still open.
 */
#include "engine/services/LocalNetworkAd.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/services/AdOverlay.h"

namespace engine {

// Both settings objects are kept by reference and read in Show, so they must outlive the ad.
LocalNetworkAd::LocalNetworkAd(NetworkAdFormat f, const AdFormatSettings& s,
                               const AdDisplaySettings& d)
    : format(f), settings(s), display(d) {}

void LocalNetworkAd::Show(std::function<void()> userEarnedReward) {
    if (!CanShowAd() || settings.displayFails || !World::CurrentOrNull()) {
        // Chosen before `shown` is set: a first Show under `displayFails` reports "could not be
        // presented", a second one "already been shown".
        const char* message = shown       ? "The ad has already been shown."
                              : destroyed ? "The ad has been destroyed."
                                          : "The ad could not be presented.";
        shown = true;
        OnAdFullScreenContentFailed.Raise(message);
        return;
    }
    shown = true;
    const AdOverlayContent content{.kind = format == NetworkAdFormat::Interstitial
                                               ? AdOverlayKind::Interstitial
                                               : AdOverlayKind::Rewarded,
                                   .servedBy = networkName,
                                   .closeAfterSeconds = display.closeAfterSeconds,
                                   .rewardedSeconds = display.rewardedSeconds};
    AdOverlay::Callbacks callbacks;
    callbacks.earned = std::move(userEarnedReward);
    const std::weak_ptr<LocalNetworkAd> self = weak_from_this();
    callbacks.closed = [self](bool) {
        if (auto ad = self.lock()) ad->OnAdFullScreenContentClosed.Raise();
    };
    overlay = Ref<AdOverlay>(AdOverlay::Show(World::Current(), content, std::move(callbacks)));
    OnAdFullScreenContentOpened.Raise();
    OnAdImpressionRecorded.Raise();
    // Micro-units, rounded to the nearest: a revenue of 0.0125 becomes 12500.
    OnAdPaid.Raise(AdPaidValue{.valueMicros = std::llround(settings.revenue * 1e6),
                               .currencyCode = "USD",
                               .precision = 1});
}

void LocalNetworkAd::Destroy() {
    destroyed = true;
    if (AdOverlay* open = overlay.Get()) open->Close();
}

}  // namespace engine
