#pragma once
// A button's way to a rewarded ad: ShowRewardedAd names this caller's reward in the reward hub,
// then asks for the ad. Whichever reward handler is listening when it completes grants it.

#include "engine/core/Component.h"
#include "game/ads/RewardedAdType.h"

namespace game {

class RewardedCaller : public engine::Component {
  public:
    RewardedAdType rewardedAdType = RewardedAdType::Coins;

    void ShowRewardedAd();
    /// Names `type` in the reward hub, then asks the ads manager for a rewarded ad; false when
    /// there is no ads manager to ask.
    static bool Request(RewardedAdType type);
};

}  // namespace game
