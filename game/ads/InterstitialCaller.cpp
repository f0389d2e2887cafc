/*
 * Passes the enable callback to the ads manager, if there is one.
 */
#include "game/ads/InterstitialCaller.h"

#include "game/ads/AdsManager.h"

namespace game {

void InterstitialCaller::OnEnable() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

}  // namespace game
