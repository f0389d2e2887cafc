/*
 * Announces watched ads with the reward type held at that moment, and skips the raise when nobody
 * listens.
 */
#include "game/ads/Data_Quen.h"

namespace game {

void Data_Quen::RewardedAdWatched() {
    if (onRewardedAdWatched.HasListeners()) onRewardedAdWatched.Raise(*RewardAdType);
}

std::string_view Data_Quen::GetRewardedAdTypeAdjustEvent() {
    return *RewardAdType == RewardedAdType::Coins ? "Shop_Coins" : "NULL";
}

}  // namespace game
