#pragma once
// The meeting point of a rewarded ad: the requester writes which reward the coming ad is for,
// the ad code announces that one was watched, and every reward handler on screen hears it and
// grants only its own type. A component type whose members are all static: it needs no
// instance, and the harness resets it between tests.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Statics.h"
#include "game/ads/RewardedAdType.h"

namespace game {

class Data_Quen : public engine::Component {
  public:
    /// The reward the pending or last rewarded ad is for; written just before each request,
    /// never reset.
    inline static engine::StaticValue<RewardedAdType> RewardAdType{RewardedAdType::Coins};
    /// Reward handlers add themselves when enabled and remove themselves when disabled.
    inline static engine::Event<RewardedAdType> onRewardedAdWatched;

    /// A rewarded ad completed: every listener hears the current RewardAdType.
    static void RewardedAdWatched();
    /// The ad placement of a rewarded impression: "Shop_Coins" for Coins, "NULL" otherwise.
    static std::string_view GetRewardedAdTypeAdjustEvent();
};

}  // namespace game
