#pragma once
// The ad requests the game makes. The ads manager binds them while it exists and clears them
// when it goes; an unbound request is skipped, so a scene without ads still plays. Process-wide;
// reset between tests.

#include <functional>

namespace game {

struct AdsCalls {
    /// An interstitial, subject to the ads manager's pacing.
    std::function<void()> showInterstitial;
    /// A rewarded ad for the type in Data_Quen::RewardAdType; its completion comes back through
    /// Data_Quen::RewardedAdWatched.
    std::function<void()> showRewardedAd;
};

class AdsHooks {
  public:
    static AdsCalls& Calls();
    static void Call(const std::function<void()>& fn) {
        if (fn) fn();
    }
};

}  // namespace game
