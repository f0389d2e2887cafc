#include "game/ads/RewardedCaller.h"

#include "game/ads/AdsManager.h"
#include "game/ads/Data_Quen.h"

namespace game {

void RewardedCaller::ShowRewardedAd() {
    Data_Quen::RewardAdType = rewardedAdType;
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardedAd();
}

}  // namespace game
