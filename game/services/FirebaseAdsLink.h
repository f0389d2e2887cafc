#pragma once
// What remote configuration hands to the ads side. The ads manager implements it and gives
// itself to FirebaseCall::SetAdsLink while it exists (and clears it when it goes).

namespace game {

class FirebaseAdsLink {
  public:
    virtual ~FirebaseAdsLink() = default;
    /// The remote "AdTimer": s of game time before an interstitial may show; never below 0.
    virtual void SetAdShowTimerThreshold(long seconds) = 0;
    /// A fetch that failed or is still pending starts the banner with the in-app values.
    virtual void InitializeBannerAds() = 0;
};

}  // namespace game
