/*
 * Runs the life of an ad from load to report. OnStart starts the mediation SDK, and its
 * initialized event registers the callbacks for interstitial, rewarded and app-open ads and asks
 * for the first loads; the banner waits for the remote values instead. The show methods only
 * present what is already loaded, and the network callbacks then ask for the next load, grant
 * rewards and pass paid impressions to OnPaid. Two flags link a show to what follows:
 * isInterstitialAdPresent tells the focus handler that an ad took the focus, and RewardedGiven
 * tells the interstitial's close handler to grant a reward. Both are set before the ad is shown.
 */
#include "game/ads/AdsManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/ApplicationFocus.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Toast.h"
#include "game/ads/Data_Quen.h"
#include "game/ads/GoogleAdMobController.h"
#include "game/core/GameEvents.h"
#include "game/core/Pell_Loading.h"
#include "game/core/PrefsManager.h"
#include "game/core/SaturatingAdd.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppmetricaAnalytics.h"
#include "game/services/FirebaseCall.h"

namespace game {
namespace {

using engine::GAAdAction;
using engine::GAAdType;
using engine::MediationAdFormat;
using Format = AppmetricaAnalytics::AdFormat;
// the parameters of the network's callbacks
using Id = const std::string&;
using Info = const engine::MediationAdInfo&;
using Error = const engine::MediationErrorInfo&;

// The network value in the game events raised here; the analytics calls below pass their own
// spellings.
constexpr const char* kNetwork = "Max";
// Shared by the toast and its trace event in NoRewardedAvailable, so both carry the same text.
constexpr std::string_view kNoAdToast = "No Ad Available, Please Check Your Internet!";

engine::Services& Services() {
    return engine::Services::Current();
}

engine::MediationService& Mediation() {
    return Services().Mediation();
}

// Read from the preferences at each check and not cached, so a change takes effect at the next
// request. Only the value 1 counts as removed.
bool AdsRemoved() {
    return PrefsManager::removeAds() == 1;
}

// The switch has no default, so a compiler that checks enum switches can point out a new format.
// Until it has a case here, such a format would be reported as "banner".
std::string_view FormatName(MediationAdFormat format) {
    switch (format) {
        case MediationAdFormat::Interstitial:
            return "interstitial";
        case MediationAdFormat::Rewarded:
            return "rewarded";
        case MediationAdFormat::AppOpen:
            return "app_open";
        case MediationAdFormat::Banner:
            break;
    }
    return "banner";
}

// Covers the events that carry nothing beyond format and network: requested, loaded, shown and
// closed.
void RaiseAd(std::string_view name, MediationAdFormat format) {
    GameEvents::Raise(name, {{"format", FormatName(format)}, {"network", kNetwork}});
}

void RaiseFailed(MediationAdFormat format, std::string_view stage, std::string_view error) {
    GameEvents::Raise("ad_failed", {{"format", FormatName(format)},
                                    {"network", kNetwork},
                                    {"stage", stage},
                                    {"error", error}});
}

/// A load failure, with the s until the load is asked again.
void RaiseFailed(MediationAdFormat format, std::string_view stage, std::string_view error,
                 double retry) {
    GameEvents::Raise("ad_failed", {{"format", FormatName(format)},
                                    {"network", kNetwork},
                                    {"stage", stage},
                                    {"error", error},
                                    {"retry", retry}});
}

void AdEvent(GAAdAction action, GAAdType type, std::string_view sdk, std::string_view placement) {
    Services().GameAnalytics().NewAdEvent(action, type, sdk, placement);
}

// Callers pass the kind of ad, then the rewarded type or "Default", then the network. The report
// takes them as one list, so the order matters.
void Placement(std::string a, std::string b, std::string c) {
    const std::array<std::string, 3> list{std::move(a), std::move(b), std::move(c)};
    AppmetricaAnalytics::Report_Placement(list);
}

// The last ad design event is kept in eventStr as it is sent.
void SendAdEvent(std::string_view name) {
    AdsManager::eventStr = std::string(name);
    AnalyticsManager::SendDesignEvent(name);
}

}  // namespace

// ---- instance and lifecycle ----

AdsManager* AdsManager::Instance() {
    // Null before the first OnCreate and again once the registered manager is destroyed.
    return instance->Get();
}

// ldexp(1.0, n) is exactly 2^n. Attempt 3 gives 8 s; attempt 20 is held at 16 and gives 65536 s;
// zero or a negative attempt gives 1 s.
double AdsManager::RetryDelaySeconds(int attempt) {
    return std::ldexp(1.0, std::clamp(attempt, 0, maxRetryExponent));
}

// The player's display settings choose the frame rate and vsync on this platform; the ads side
// only keeps the screen awake.
void AdsManager::OnCreate() {
    engine::Time::SetTimeScale(1.0f);
    // Only the first manager registers itself, both as the instance and as the link through which
    // remote values reach the ads side. A later one leaves both as they are.
    if (!instance->Get()) {
        instance = engine::Ref<AdsManager>(this);
        FirebaseCall::SetAdsLink(this);
    }
    GetWorld().KeepAcrossScenes(GetObject().Root());
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

void AdsManager::OnEnable() {
    // The listeners capture this and are keyed by it, so OnDisable has to remove them under the
    // same key.
    engine::ApplicationFocus::Changed().Add(this,
                                            [this](bool focus) { OnApplicationFocus(focus); });
    Pell_Loading::OnShownFromSplash.Add(this, [this] { ShowAdIfReady(); });
}

void AdsManager::OnStart() {
    // These two values are static and outlive a manager, so a new one puts them back before any
    // banner work starts.
    isBannerInitialized = false;
    bannerPosition = engine::MediationBannerPosition::TopLeft;
    FirebaseCall::onRemoteValuedFetched.Add(this, [this] { TriggerInitializeBannerAds(); });
    // Subscribed before Initialize, so the event cannot be missed even if the SDK reports back at
    // once. The key also has to be in place before that call.
    Mediation().OnSdkInitialized().Add(this, [this] { OnSdkInitialized(); });
    Mediation().SetSdkKey(MaxSdkKey);
    Mediation().Initialize();
}

void AdsManager::OnFrame() {
    // Compared with adShowTimerThreshold in ShowInterstitial.
    TimeDuration += engine::Time::DeltaTime();
}

// The mediation callbacks are not removed here but in OnDestroy, so ads that load or close while
// the component is disabled are still handled.
void AdsManager::OnDisable() {
    engine::ApplicationFocus::Changed().Remove(this);
    Pell_Loading::OnShownFromSplash.Remove(this);
    FirebaseCall::onRemoteValuedFetched.Remove(this);
}

void AdsManager::OnDestroy() {
    // Done before the instance check, because a manager that never became the instance may have
    // subscribed too.
    StopListening();
    Mediation().OnSdkInitialized().Remove(this);
    // Only the registered manager may clear the shared instance and link; otherwise destroying a
    // duplicate would cut off the one still in use.
    if (Instance() != this) return;
    instance = engine::Ref<AdsManager>();
    if (FirebaseCall::AdsLink() == this) FirebaseCall::SetAdsLink(nullptr);
}

// Goes through all six events of all four formats, including pairs never subscribed to, such as a
// display failure of an app-open ad. A handler on a further event in a ListenTo method needs its
// removal added here.
void AdsManager::StopListening() {
    for (const MediationAdFormat format :
         {MediationAdFormat::Interstitial, MediationAdFormat::Rewarded, MediationAdFormat::AppOpen,
          MediationAdFormat::Banner}) {
        engine::MediationAdEvents& events = Mediation().Events(format);
        events.OnAdLoadedEvent.Remove(this);
        events.OnAdLoadFailedEvent.Remove(this);
        events.OnAdDisplayFailedEvent.Remove(this);
        events.OnAdHiddenEvent.Remove(this);
        events.OnAdRevenuePaidEvent.Remove(this);
        events.OnAdReceivedRewardEvent.Remove(this);
    }
}

void AdsManager::SetAdShowTimerThreshold(long seconds) {
    // A negative value becomes 0, which lets interstitials show from the start: -5 is stored as 0,
    // 60 stays 60.
    adShowTimerThreshold = std::max(seconds, 0L);
}

// The callbacks are taken by value because the coroutine keeps them in its frame while it is
// suspended; references could dangle once the caller has returned.
engine::Task AdsManager::WaitUntilAsync(std::function<bool()> condition, int checkInterval,
                                        std::function<void()> then) {
    // Copied into the coroutine before the first wait, so the loop does not have to reach into the
    // manager for it after a delay.
    const engine::CancellationToken token = lifetime.Token();
    while (!condition()) {
        const bool waited = co_await engine::Delay{checkInterval, token};
        // A cancelled delay yields false. The task then ends without calling condition or then,
        // which may use a manager that no longer exists.
        if (!waited) co_return;
    }
    if (then) then();
}

// Listeners of OnMaxSdkInitilize run last, when the callbacks are registered and the first
// interstitial and rewarded loads have been requested.
void AdsManager::OnSdkInitialized() {
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeAppOpen();
    if (OnMaxSdkInitilize.HasListeners()) OnMaxSdkInitilize.Raise();
}

void AdsManager::InitializeInterstitialAds() {
    // With ads removed, neither callbacks nor a load are set up for this format. Rewarded ads have
    // no such check, since the player asks for them.
    if (AdsRemoved()) return;
    // Callbacks come before the load, so a quick answer from the network is not lost. The rewarded
    // setup keeps the same order.
    ListenToInterstitial();
    LoadInterstitial();
}

void AdsManager::InitializeRewardedAds() {
    ListenToRewarded();
    LoadRewardedAd();
}

void AdsManager::InitializeAppOpen() {
    if (AdsRemoved()) return;
    ListenToAppOpen();
    // The first app-open load follows half a second after the other two. LoadAppOpen checks
    // removeAds again, as it may change in between.
    Invoke("LoadAppOpen", 0.5f, [this] { LoadAppOpen(); });
}

void AdsManager::ShowDebugger() {
    Mediation().ShowMediationDebugger();
}

// ---- banner ----

void AdsManager::TriggerInitializeBannerAds() {
    bannerPosition = engine::MediationBannerPosition::TopLeft;
    if (AdsRemoved()) return;
    InitializeBannerAds();
}

void AdsManager::InitializeBannerAds() {
    if (AdsRemoved() || *isBannerInitialized) return;
    // The SDK may not have started yet, so creation goes through the wait. Several calls may be
    // waiting at once; CreateBanner sorts that out.
    WaitUntilAsync([] { return Mediation().IsInitialized(); }, sdkCheckIntervalMs,
                   [this] { CreateBanner(); });
}

// A banner unit left at its placeholder, or empty, is a build without banners.
void AdsManager::CreateBanner() {
    // Checked again because time may have passed in the wait: ads may have been removed, or
    // another waiting call may have created the banner, and a second pass would register the
    // callbacks twice.
    if (AdsRemoved() || *isBannerInitialized) return;
    if (BannerAdUnitId.empty() || BannerAdUnitId == bannerPlaceholder) {
        engine::Log::Info("ads", "No banner ad unit is set; the game shows no banner.");
        return;
    }
    engine::MediationService& sdk = Mediation();
    // Tablets get a fixed physical width; other devices leave the size to the adaptive banner.
    if (sdk.IsTablet()) {
        SizeTabletBanner();
    } else {
        sdk.SetBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "true");
    }
    sdk.CreateBanner(BannerAdUnitId, *bannerPosition);
    // White with alpha 0, so the area around the ad is fully transparent.
    sdk.SetBannerBackgroundColor(BannerAdUnitId, {1.0f, 1.0f, 1.0f, 0.0f});
    isBannerInitialized = true;
    ListenToBanner();
}

// Works out the width from inches. At 320 dpi it is 1.85 * 320 = 592 px, and the height by aspect
// ratio is 592 / 6.4 = 92.5 px. The height sent to the SDK is not that one but what
// GetAdaptiveBannerHeight returns for the width.
void AdsManager::SizeTabletBanner() {
    engine::MediationService& sdk = Mediation();
    sdk.SetBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "false");
    const float dpi = Services().Settings().screenDpi;
    // A missing or zero dpi falls back to 160, which gives a width of 296 px and avoids a banner
    // of no width.
    screenDPI = dpi > 0 ? dpi : 160.0f;
    bannerWidthInPixels = logicalWidthInInches * screenDPI;
    bannerHeightInPixels = bannerWidthInPixels / bannerAspectRatio;
    bannerSize = {bannerWidthInPixels, bannerHeightInPixels};
    sdk.SetBannerWidth(BannerAdUnitId, bannerWidthInPixels);
    bannerHeight = sdk.GetAdaptiveBannerHeight(bannerWidthInPixels);
    sdk.SetBannerExtraParameter(BannerAdUnitId, "height", fmt::format("{}", bannerHeight));
}

void AdsManager::ShowBanner() {
    if (AdsRemoved()) return;
    // Remembers that the game wants the banner, so that it can return after an app-open ad has
    // covered it.
    isBannerAdPresent = true;
    Mediation().ShowBanner(BannerAdUnitId);
    RaiseAd("ad_shown", MediationAdFormat::Banner);
}

// Has no removeAds check, so a banner already on screen can still be taken down after ads are
// removed.
void AdsManager::HideBanner() {
    Mediation().HideBanner(BannerAdUnitId);
    isBannerAdPresent = false;
}

// Leaves isBannerAdPresent set, unlike HideBanner. The app-open close handler reads the flag to
// decide whether to show the banner again.
void AdsManager::HideBannerAppOpen() {
    engine::Log::Info("ads", "HIDE_MAX_Banner");
    Mediation().HideBanner(BannerAdUnitId);
}

// ---- interstitial ----

void AdsManager::LoadInterstitial() {
    RaiseAd("ad_requested", MediationAdFormat::Interstitial);
    Mediation().LoadAd(MediationAdFormat::Interstitial, InterstitialAdUnitId);
}

// Writes the key once, at the first interstitial from either network, and flushes at once so the
// mark does not wait for a later save.
void AdsManager::MarkFirstAd() {
    if (engine::Prefs::HasKey("FirstAd")) return;
    engine::Prefs::SetInt("FirstAd", 1);
    engine::Prefs::Flush();
}

void AdsManager::ShowInterstitial() {
    // With a threshold of 60, a request at 59.9 s is dropped and one at 60 s goes on. As
    // TimeDuration keeps growing, this holds back ads only at the start of a run and sets no gap
    // between two ads.
    if (TimeDuration < static_cast<float>(*adShowTimerThreshold) || AdsRemoved()) return;
    // a forced interstitial never grants what a stand-in for a rewarded ad would
    RewardedGiven = false;
    if (Mediation().IsAdReady(MediationAdFormat::Interstitial, InterstitialAdUnitId)) {
        MarkFirstAd();
        isInterstitialAdPresent = true;
        RaiseAd("ad_shown", MediationAdFormat::Interstitial);
        Mediation().ShowAd(MediationAdFormat::Interstitial, InterstitialAdUnitId);
        AdEvent(GAAdAction::Show, GAAdType::Interstitial, "Max", "Max_Interstitial");
        SendAdEvent("Max_Interstitial_Show");
        Placement("Interstitial", "Default", "ApplovinMax");
        return;
    }
    // The second network is tried only when mediation has nothing ready. If it fails as well, a
    // new mediation load is requested for next time and the miss is reported.
    if (ShowSecondNetworkInterstitial()) return;
    LoadInterstitial();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->Send_InterstitialFailEvent();
}

bool AdsManager::ShowSecondNetworkInterstitial() {
    GoogleAdMobController* second = GoogleAdMobController::Instance();
    // ShowInterstitialAd both tries and answers: false means nothing was shown, so no flag is set
    // and nothing is reported.
    if (!second || !second->ShowInterstitialAd()) return false;
    MarkFirstAd();
    isInterstitialAdPresent = true;
    AdEvent(GAAdAction::Show, GAAdType::Interstitial, "Admob", "Admob_Interstitial");
    SendAdEvent("Admob_Interstitial_Show");
    Placement("Interstitial", "Default", "Admob");
    return true;
}

// ---- rewarded ----

void AdsManager::LoadRewardedAd() {
    RaiseAd("ad_requested", MediationAdFormat::Rewarded);
    Mediation().LoadAd(MediationAdFormat::Rewarded, RewardedAdUnitId);
}

// Closes the gate before the routine starts, so a double tap cannot request two ads. ServeRewarded
// opens it again; if the routine cannot start, nothing else would, so it is opened here.
void AdsManager::ShowRewardedAd() {
    if (!isShowAd) return;  // another request started less than rewardedGateMs ago
    isShowAd = false;
    if (!StartRoutine(ServeRewarded())) isShowAd = true;
}

engine::Routine AdsManager::ServeRewarded() {
    const std::string type(Name(*Data_Quen::RewardAdType));
    // Runs before the first wait, so the ad is requested without delay; the wait only holds the
    // gate closed afterwards.
    if (!TryRewardedSource(type)) NoRewardedAvailable();
    // 250 ms become 0.25 s of real time, so a paused or slowed game does not keep the gate shut.
    // It reopens whether or not an ad was found.
    co_await engine::WaitRealSeconds{rewardedGateMs / 1000.0f};
    isShowAd = true;
}

// The four sources in order: the mediation rewarded ad, a mediation interstitial standing in,
// the second network's rewarded ad, its rewarded interstitial.
bool AdsManager::TryRewardedSource(std::string_view type) {
    const std::string t(type);
    engine::MediationService& sdk = Mediation();
    GoogleAdMobController* second = GoogleAdMobController::Instance();
    if (sdk.IsAdReady(MediationAdFormat::Rewarded, RewardedAdUnitId)) {
        isInterstitialAdPresent = true;
        RaiseAd("ad_shown", MediationAdFormat::Rewarded);
        sdk.ShowAd(MediationAdFormat::Rewarded, RewardedAdUnitId);
        AdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Max", "Max_Rewarded");
        SendAdEvent("Max_Rewarded_Show");
        Placement("Rewarded", t, "ApplovinMax");
    } else if (sdk.IsAdReady(MediationAdFormat::Interstitial, InterstitialAdUnitId)) {
        isInterstitialAdPresent = true;
        // Set before ShowAd so that the interstitial's close handler finds it and grants the
        // reward. A display failure clears it.
        RewardedGiven = true;
        RaiseAd("ad_shown", MediationAdFormat::Interstitial);
        sdk.ShowAd(MediationAdFormat::Interstitial, InterstitialAdUnitId);
        // Counted as a rewarded video although an interstitial is shown, because the player asked
        // for a reward. The game event above keeps the real format.
        AdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Max", "Max_Rewarded_Interstitial");
        SendAdEvent("Max_Interstitial_Rewarded_Show");
        Placement("RewardedInt", t, "ApplovinMax");
        // This branch is reached only when no rewarded ad was ready, so one is requested for the
        // next time.
        LoadRewardedAd();
    } else if (second && second->isRewardedAdLoaded()) {
        isInterstitialAdPresent = true;
        second->ShowRewardAd();
        AdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Admob", "Admob_Rewarded");
        SendAdEvent("Admob_Rewarded_Show");
        Placement("Rewarded", t, "Admob");
    } else if (second && second->isRewardedIntLoaded()) {
        isInterstitialAdPresent = true;
        second->ShowRewardedInterstitialAd();
        AdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Admob", "Admob_RewardedInter_Show");
        SendAdEvent("Admob_RewardedInter_Show");
        Placement("RewardedInt", t, "Admob");
    } else {
        return false;
    }
    return true;
}

// Asks for both mediation formats again, since either could serve the next request, then reports
// the miss and tells the player.
void AdsManager::NoRewardedAvailable() {
    LoadRewardedAd();
    LoadInterstitial();
    // Sent directly and not through SendAdEvent, so eventStr does not take this name; it ends up
    // as "Max_Rewarded_Failed" from the call below.
    AnalyticsManager::SendDesignEvent(Services().Network().IsReachable()
                                          ? "No_Rewarded_Avaliable_Internet"
                                          : "No_Rewarded_Avaliable_No_Internet");
    AdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "Admob", "Rewarded_Failed");
    SendAdEvent("Max_Rewarded_Failed");
    engine::Toast::Show(kNoAdToast);
    GameEvents::Raise("toast", {{"text", kNoAdToast}});
}

// ---- app-open ----

void AdsManager::LoadAppOpen() {
    if (AdsRemoved()) return;
    RaiseAd("ad_requested", MediationAdFormat::AppOpen);
    Mediation().LoadAd(MediationAdFormat::AppOpen, AppOpenAdUnitId);
}

// Reached from the loading screen after the splash and from a focus gain, either of which may come
// before the SDK has started.
void AdsManager::ShowAdIfReady() {
    WaitUntilAsync([] { return Mediation().IsInitialized(); }, sdkCheckIntervalMs,
                   [this] {
                       // Checked after the wait, as ads may have been removed meanwhile.
                       if (AdsRemoved()) return;
                       engine::MediationService& sdk = Mediation();
                       if (!sdk.IsAdReady(MediationAdFormat::AppOpen, AppOpenAdUnitId)) {
                           // Nothing is shown this time; the load only prepares a later call.
                           LoadAppOpen();
                           return;
                       }
                       isInterstitialAdPresent = true;
                       if (*isBannerAdPresent) HideBannerAppOpen();
                       RaiseAd("ad_shown", MediationAdFormat::AppOpen);
                       sdk.ShowAd(MediationAdFormat::AppOpen, AppOpenAdUnitId);
                       Placement("AppOpen", "Default", "ApplovinMax");
                   });
}

// ---- focus ----

// Coming back from a full-screen ad is not coming back to the game from elsewhere.
void AdsManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) return;
    // The first focus gain after a full-screen ad uses up the flag and shows nothing. The next one
    // counts as a real return and may bring an app-open ad.
    if (*isInterstitialAdPresent) {
        isInterstitialAdPresent = false;
        return;
    }
    if (!AdsRemoved()) ShowAdIfReady();
}

// ---- network callbacks ----

void AdsManager::ScheduleRetry(MediationAdFormat format) {
    const bool inter = format == MediationAdFormat::Interstitial;
    int& attempt = inter ? interstitialRetryAttempt : rewardedRetryAttempt;
    // Saturates because the count keeps rising through a long time offline, while the delay stops
    // growing at its cap.
    attempt = SaturatingAdd(attempt, 1);
    const double delay = RetryDelaySeconds(attempt);
    (inter ? retryDelay : retryDelayRewarded) = delay;
    if (inter)
        Invoke("LoadInterstitial", static_cast<float>(delay), [this] { LoadInterstitial(); });
    else
        Invoke("LoadRewardedAd", static_cast<float>(delay), [this] { LoadRewardedAd(); });
}

void AdsManager::ListenToInterstitial() {
    constexpr MediationAdFormat f = MediationAdFormat::Interstitial;
    engine::MediationAdEvents& e = Mediation().Events(f);
    e.OnAdLoadedEvent.Add(this, [this](Id, Info) {
        interstitialRetryAttempt = 0;
        RaiseAd("ad_loaded", f);
    });
    e.OnAdLoadFailedEvent.Add(this, [this](Id, Error error) {
        // Has to come before RaiseFailed, which reports the retryDelay computed here. The rewarded
        // handler relies on the same order.
        ScheduleRetry(f);
        RaiseFailed(f, "load", error.message, retryDelay);
    });
    e.OnAdDisplayFailedEvent.Add(this, [this](Id, Error error, Info) {
        // a stand-in that never showed grants nothing, now or at a later interstitial's close
        RewardedGiven = false;
        RaiseFailed(f, "display", error.message);
        LoadInterstitial();
    });
    e.OnAdHiddenEvent.Add(this, [this](Id, Info) {
        RaiseAd("ad_closed", f);
        if (RewardedGiven) {
            RewardedGiven = false;
            Data_Quen::RewardedAdWatched();
        }
        LoadInterstitial();
        if (OnMaxInterClosed.HasListeners()) OnMaxInterClosed.Raise();
    });
    e.OnAdRevenuePaidEvent.Add(this, [this](Id, Info info) { OnPaid(f, info); });
}

void AdsManager::ListenToRewarded() {
    constexpr MediationAdFormat f = MediationAdFormat::Rewarded;
    engine::MediationAdEvents& e = Mediation().Events(f);
    e.OnAdLoadedEvent.Add(this, [this](Id, Info) {
        rewardedRetryAttempt = 0;
        RaiseAd("ad_loaded", f);
    });
    e.OnAdLoadFailedEvent.Add(this, [this](Id, Error error) {
        ScheduleRetry(f);
        RaiseFailed(f, "load", error.message, retryDelayRewarded);
    });
    e.OnAdDisplayFailedEvent.Add(this, [this](Id, Error error, Info) {
        RaiseFailed(f, "display", error.message);
        // The ad that failed to display is replaced right away, without the backoff used for
        // failed loads.
        LoadRewardedAd();
    });
    // Closing grants nothing by itself; the reward has its own event below, so an ad closed
    // without that event gives none.
    e.OnAdHiddenEvent.Add(this, [this](Id, Info) {
        RaiseAd("ad_closed", f);
        LoadRewardedAd();
    });
    e.OnAdReceivedRewardEvent.Add(this, [](Id, Info) { Data_Quen::RewardedAdWatched(); });
    e.OnAdRevenuePaidEvent.Add(this, [this](Id, Info info) { OnPaid(f, info); });
}

// App-open loads are not retried: the next focus gain or dismissal asks again.
void AdsManager::ListenToAppOpen() {
    constexpr MediationAdFormat f = MediationAdFormat::AppOpen;
    engine::MediationAdEvents& e = Mediation().Events(f);
    e.OnAdLoadedEvent.Add(this, [](Id, Info) { RaiseAd("ad_loaded", f); });
    e.OnAdLoadFailedEvent.Add(this, [](Id, Error error) { RaiseFailed(f, "load", error.message); });
    e.OnAdHiddenEvent.Add(this, [this](Id, Info) {
        RaiseAd("ad_closed", f);
        // Brings back the banner that ShowAdIfReady hid, through ShowBanner, which checks
        // removeAds and raises ad_shown again.
        if (*isBannerAdPresent) ShowBanner();
        isInterstitialAdPresent = false;
        LoadAppOpen();
    });
    e.OnAdRevenuePaidEvent.Add(this, [this](Id, Info info) {
        // Kept for app-open impressions only; the other formats leave this field alone.
        revenue = info.revenue;
        OnPaid(f, info);
    });
}

void AdsManager::ListenToBanner() {
    constexpr MediationAdFormat f = MediationAdFormat::Banner;
    engine::MediationAdEvents& e = Mediation().Events(f);
    e.OnAdLoadedEvent.Add(this, [](Id, Info) { RaiseAd("ad_loaded", f); });
    e.OnAdLoadFailedEvent.Add(this, [](Id, Error error) { RaiseFailed(f, "load", error.message); });
    e.OnAdRevenuePaidEvent.Add(this, [this](Id, Info info) { OnPaid(f, info); });
}

// ---- paid impressions ----

void AdsManager::OnPaid(MediationAdFormat format, const engine::MediationAdInfo& info) {
    static constexpr struct {
        Format report;
        const char* text;
    } kFormats[] = {{Format::Interstitial, "Interstitial"},
                    {Format::Rewarded, "Rewarded"},
                    {Format::AppOpen, "AppOpen"},
                    {Format::Banner, "Banner"}};
    // Indexed by the enum's numeric value, so the rows have to follow the order of
    // MediationAdFormat, and a new format needs a row.
    const auto& f = kFormats[static_cast<int>(format)];
    const double r = info.revenue;
    const std::array<engine::EventParameter, 6> params{{{"ad_platform", "AppLovin"},
                                                        {"ad_source", info.networkName},
                                                        {"ad_unit_name", info.adUnitIdentifier},
                                                        {"ad_format", info.adFormat},
                                                        {"value", r},
                                                        {"currency", "USD"}}};
    Services().Analytics().LogEvent("ad_impression", params);
    Services().Attribution().ReportMediationAdRevenue(info.adUnitIdentifier, r, info.networkName,
                                                      info.adFormat, info.adUnitIdentifier);
    AppmetricaAnalytics::ReportRevenue_Applovin(&info, f.report);
    // Full-screen ads report their placement when shown; ShowBanner does not, so a banner is
    // reported here, once for each paid impression.
    if (format == MediationAdFormat::Banner) Placement("Banner", "Default", "ApplovinMax");
    PrefsManager::adRevenue(PrefsManager::adRevenue() + static_cast<float>(r));
    // Only rewarded ads have a placement that depends on the reward type; the other formats send
    // the literal text "NULL".
    const std::string_view placement = format == MediationAdFormat::Rewarded
                                           ? Data_Quen::GetRewardedAdTypeAdjustEvent()
                                           : std::string_view("NULL");
    Services().Attribution().ReportAdImpression("AppLovin", info.networkName, info.adUnitIdentifier,
                                                f.text, placement, fmt::format("{}", r), "USD");
    GameEvents::Raise("paid_impression",
                      {{"format", FormatName(format)}, {"network", kNetwork}, {"value", r}});
}

}  // namespace game
