/*
 * The button method and direct callers share Request, which stores the reward type even when no
 * ads manager exists to ask.
 */
#include "game/ads/RewardedCaller.h"

#include "game/ads/AdsManager.h"
#include "game/ads/Data_Quen.h"

namespace game {

void RewardedCaller::ShowRewardedAd() {
    Request(rewardedAdType);
}

bool RewardedCaller::Request(RewardedAdType type) {
    // Written before the ad is requested, so the type is in place whenever the watched event is
    // raised.
    Data_Quen::RewardAdType = type;
    AdsManager* ads = AdsManager::Instance();
    if (ads) ads->ShowRewardedAd();
    return ads != nullptr;
}

}  // namespace game
