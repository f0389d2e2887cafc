/*
 * Passes the enable callback on to the ads manager; without one, nothing happens.
 */
#include "game/ads/BannerCaller.h"

#include "game/ads/AdsManager.h"

namespace game {

void BannerCaller::OnEnable() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
}

}  // namespace game
