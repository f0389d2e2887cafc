#pragma once
// The one place where the game asks for ads. It drives the mediation network (banner,
// interstitial, rewarded and app-open ads) and falls back to the second network
// (GoogleAdMobController) for interstitials and rewarded ads; decides when a forced ad may show
// (the pacing of "AdTimer", the focus rule, `removeAds`); keeps every format loaded with
// doubling retries; hands rewarded completions to the reward hub (Data_Quen); and reports each
// ad shown and each paid impression to the analytics services. Lives on the services object of
// the first scene and survives scene changes; the first one made is the Instance.
//
// Ad unit ids and the SDK key are settings: they go to the network and the revenue reports,
// never to the log or the trace. What happens is a game event for the trace: `ad_requested`,
// `ad_loaded`, `ad_failed` (`stage` load or display), `ad_shown`, `ad_closed` (each with
// `format` and `network`) and `paid_impression` (`format`, `network`, `value` in USD).
//
// Sections of the .cpp: instance and lifecycle | banner | interstitial | rewarded | app-open |
// focus | network callbacks | paid impressions

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/core/Task.h"
#include "engine/services/MediationService.h"
#include "game/services/FirebaseAdsLink.h"

namespace game {

class AdsManager : public engine::Component, public FirebaseAdsLink {
  public:
    /// The banner unit's built-in value: a placeholder, which means no banner.
    static constexpr std::string_view bannerPlaceholder = "ENTER_BANNER_AD_UNIT_ID_HERE";
    /// Retry delays double up to 2^this many seconds (about 18 h) and stay there.
    static constexpr int maxRetryExponent = 16;
    static constexpr int rewardedGateMs = 250;  ///< ms before the next rewarded request counts
    static constexpr int sdkCheckIntervalMs = 100;

    // ---- settings ----
    std::string MaxSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId{bannerPlaceholder};
    std::string AppOpenAdUnitId;
    float bannerAspectRatio = 6.4f;      ///< width / height of a tablet banner
    float logicalWidthInInches = 1.85f;  ///< physical width of a tablet banner

    // ---- running ----
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    float TimeDuration = 0;  ///< s of game time since the manager started; never reset
    glm::vec2 bannerSize{0.0f};
    float bannerHeight = 0;
    float screenDPI = 0;
    float bannerWidthInPixels = 0;
    float bannerHeightInPixels = 0;
    double retryDelay = 0;          ///< s, the last interstitial retry delay
    bool RewardedGiven = false;     ///< a mediation interstitial stands in for a rewarded ad
    bool isShowAd = true;           ///< lets one rewarded request through at a time
    double retryDelayRewarded = 0;  ///< s
    double revenue = 0;             ///< USD of the last app-open impression

    // ---- process-wide ----
    /// A full-screen ad of either network was put on screen; cleared by the next focus gain or
    /// an app-open ad's dismissal.
    inline static engine::StaticValue<bool> isInterstitialAdPresent{false};
    /// s of game time before any interstitial may show ("AdTimer").
    inline static engine::StaticValue<long> adShowTimerThreshold{0};
    inline static engine::StaticValue<std::string> eventStr{};
    inline static engine::Event<> OnMaxInterClosed;
    /// Invoked once the mediation SDK has started and the formats are set up.
    inline static engine::Event<> OnMaxSdkInitilize;
    inline static engine::StaticValue<engine::MediationBannerPosition> bannerPosition{
        engine::MediationBannerPosition::TopLeft};
    inline static engine::StaticValue<bool> isBannerAdPresent{false};
    inline static engine::StaticValue<bool> isBannerInitialized{false};

    static AdsManager* Instance();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- what the game calls ----
    void ShowInterstitial();
    void ShowRewardedAd();
    void ShowBanner();
    void HideBanner();
    void ShowAdIfReady();
    void TriggerInitializeBannerAds();
    /// Creates the banner; waits for the SDK first when it has not started (a failed remote
    /// fetch calls this before it may have).
    void InitializeBannerAds() override;
    void SetAdShowTimerThreshold(long seconds) override;
    void ShowDebugger();
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadAppOpen();
    /// A task that calls `then` once `condition` holds, checking at once and then every
    /// `checkInterval` ms of real time; nothing once the manager is gone.
    engine::Task WaitUntilAsync(std::function<bool()> condition, int checkInterval,
                                std::function<void()> then);

    /// The focus came back (true) or went (false).
    void OnApplicationFocus(bool hasFocus);

    /// 2^attempt seconds, the exponent held at maxRetryExponent.
    static double RetryDelaySeconds(int attempt);

  private:
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeAppOpen();
    void ListenToInterstitial();
    void ListenToRewarded();
    void ListenToAppOpen();
    void ListenToBanner();
    void CreateBanner();
    void SizeTabletBanner();
    bool ShowSecondNetworkInterstitial();
    engine::Routine ServeRewarded();
    bool TryRewardedSource(std::string_view placementType);
    void NoRewardedAvailable();
    engine::Task ShowAppOpenWhenStarted();
    void HideBannerAppOpen();
    void MarkFirstAd();
    void ScheduleRetry(engine::MediationAdFormat format);
    void OnPaid(engine::MediationAdFormat format, const engine::MediationAdInfo& info);
    void StopListening();

    inline static engine::StaticValue<engine::Ref<AdsManager>> instance{};
    engine::CancellationSource lifetime;
    bool listeningToFormats = false;
};

}  // namespace game
