#pragma once
// The second ad network, which the ads manager falls back to when the mediation network has no
// interstitial or rewarded ad ready. It starts the network once, keeps one interstitial, one
// rewarded ad and one rewarded interstitial loaded (each reloaded after it closes or fails to
// show), shows them on request, hands rewards to the reward hub from the next frame (at most one
// a frame, never from inside the network's callback), and reports each paid impression to the
// attribution service. A top banner and a medium rectangle can be shown too; nothing in the game
// asks for them. Lives on the services object of the first scene and survives scene changes; a
// later copy replaces the Instance.
//
// The ad unit ids are settings, never logged. The network's status texts go to PrintStatus,
// which keeps the last one and writes nothing. Shows, closes, failures and paid impressions are
// game events for the trace (`ad_shown`, `ad_closed`, `ad_failed`, `paid_impression`, network
// "Admob"), as the ads manager raises them for its own network.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/services/AdPaidValue.h"
#include "engine/services/NetworkBannerView.h"
#include "engine/services/NetworkFullScreenAd.h"

namespace game {

class GoogleAdMobController : public engine::Component {
  public:
    // ---- settings ----
    std::string bannerID;
    std::string rectbannerID;
    std::string interstitialID;
    std::string rewardAdUnitId;
    std::string rewardInterstitialAdUnitId;

    // ---- running ----
    std::shared_ptr<engine::NetworkBannerView> bannerView;
    std::shared_ptr<engine::NetworkBannerView> rectbannerView;
    std::shared_ptr<engine::NetworkFullScreenAd> interstitialAd;
    std::shared_ptr<engine::NetworkFullScreenAd> rewardedAd;
    std::shared_ptr<engine::NetworkFullScreenAd> rewardedInterstitialAd;
    double revenue = 0;  ///< USD of the last paid impression
    bool giveReward = false;
    bool giveRewardInter = false;

    static GoogleAdMobController* Instance();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    void InitializeAds();
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    /// A new ad request without extras (the local network takes none).
    static void CreateAdRequest() {}

    bool ShowInterstitialAd();
    bool isRewardedAdLoaded();
    bool ShowRewardAd();
    bool isRewardedIntLoaded();
    bool ShowRewardedInterstitialAd();
    void DestroyInterstitialAd();

    void HandleUserEarnerReward() { giveReward = true; }
    void HandleUserEarnerRewardInter() { giveRewardInter = true; }
    void RewardSuccess();

    void ShowBanner();
    void RequestBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void RequestRectBannerAd();
    void ShowRectBannerAd();
    void HideRectBannerAd();
    void DestroyRectBannerAd();
    void OpenAdInspector();

    /// Receives the status texts; writes nothing.
    void PrintStatus(std::string_view message) { lastStatus = std::string(message); }
    const std::string& LastStatus() const { return lastStatus; }

  private:
    void RequestAndLoad(engine::NetworkAdFormat format);
    void Loaded(engine::NetworkAdFormat format, std::shared_ptr<engine::NetworkFullScreenAd> ad,
                const std::string& error);
    void ListenTo(engine::NetworkFullScreenAd& ad, engine::NetworkAdFormat format);
    void ListenTo(engine::NetworkBannerView& banner, bool rect);
    void OnPaid(const engine::AdPaidValue& value, std::string_view unitName,
                std::string_view format, std::string_view placement, std::string_view trace);
    std::shared_ptr<engine::NetworkFullScreenAd>& Slot(engine::NetworkAdFormat format);
    const std::string& UnitId(engine::NetworkAdFormat format) const;

    inline static engine::StaticValue<engine::Ref<GoogleAdMobController>> instance{};
    std::string lastStatus;
};

}  // namespace game
