#pragma once
// One loaded full-screen ad of the second ad network: an interstitial, a rewarded ad or a
// rewarded interstitial. It can be shown once; its events come on the main thread.

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/services/AdPaidValue.h"

namespace engine {

enum class NetworkAdFormat { Interstitial, Rewarded, RewardedInterstitial };

class NetworkFullScreenAd {
  public:
    virtual ~NetworkFullScreenAd() = default;
    virtual NetworkAdFormat Format() const = 0;
    /// Loaded, not shown yet and not destroyed.
    virtual bool CanShowAd() const = 0;
    /// Puts the ad on screen; a rewarded format calls `userEarnedReward` once it has earned its
    /// reward. An ad that cannot show raises OnAdFullScreenContentFailed.
    virtual void Show(std::function<void()> userEarnedReward = {}) = 0;
    virtual void Destroy() = 0;

    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<const std::string&> OnAdFullScreenContentFailed;  ///< the error's message
    Event<const AdPaidValue&> OnAdPaid;
};

}  // namespace engine
