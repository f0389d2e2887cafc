/*
 * Runs three full-screen ad formats through one shared cycle of request, load, show and reload,
 * and handles two banners beside it. InitializeAds starts the network, whose completion callback
 * requests the first ads; RequestAndLoad hands each result to Loaded, which attaches listeners and
 * fills the format's slot. The closed or failed event of a shown ad starts the next request, so
 * the cycle keeps itself going. An earned reward only sets a flag, which OnFrame later turns into
 * Data_Quen's event. Paid events from full-screen ads and banners meet in OnPaid.
 */
#include "game/ads/GoogleAdMobController.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/ads/AdsManager.h"
#include "game/ads/Data_Quen.h"
#include "game/core/GameEvents.h"

// Sections: texts | instance | full-screen formats | rewards | banners | paid impressions

namespace game {
namespace {

using engine::NetworkAdFormat;
// Used for the game events only; OnPaid passes its own network names to the attribution service.
constexpr const char* kNetwork = "Admob";

// Looked up on each call instead of being kept, so it follows whichever Services object is
// current.
engine::AdNetworkService& Network() {
    return engine::Services::Current().SecondAdNetwork();
}

// ---- texts ----

// What the status texts say of each full-screen format, and how its impressions are reported.
struct FormatTexts {
    const char* request;
    const char* notReady;
    const char* loaded;
    const char* loadFailed;
    const char* opened;
    const char* closed;
    const char* impression;
    const char* click;
    const char* showFailed;
    // The name used in the attribution report, not the unit id that a load request needs; that
    // comes from UnitId.
    const char* unitName;
    const char* trace;  // the format in the trace
};

// The tables are function statics, so the returned reference stays valid for the rest of the
// program and the ad listeners can capture it by reference.
const FormatTexts& TextsOf(NetworkAdFormat format) {
    using Texts = FormatTexts;
    static const Texts kInterstitial{"Requesting Interstitial ad.",
                                     "Interstitial ad is not ready yet.",
                                     "Interstitial ad loaded.",
                                     "Interstitial ad failed to load with error: ",
                                     "Interstitial ad opening.",
                                     "Interstitial ad closed.",
                                     "Interstitial ad recorded an impression.",
                                     "Interstitial ad recorded a click.",
                                     "Interstitial ad failed to show with error: ",
                                     "Admob_Inter",
                                     "interstitial"};
    static const Texts kRewarded{"Requesting Rewarded ad.",
                                 "Rewarded ad is not ready yet.",
                                 "Rewarded ad loaded.",
                                 "Rewarded ad failed to load with error: ",
                                 "Rewarded ad opening.",
                                 "Rewarded ad closed.",
                                 "Rewarded ad recorded an impression.",
                                 "Rewarded ad recorded a click.",
                                 "Rewarded ad failed to show with error: ",
                                 "Admob_Rewarded",
                                 "rewarded"};
    static const Texts kRewardedInterstitial{"Requesting Rewarded Interstitial ad.",
                                             "Rewarded Interstitial ad is not ready yet.",
                                             "Rewarded interstitial ad loaded.",
                                             "Rewarded intersitial ad failed to load with error: ",
                                             "Rewarded intersitial ad opening.",
                                             "Rewarded intersitial ad closed.",
                                             "Rewarded intersitial ad recorded an impression.",
                                             "Rewarded intersitial ad recorded a click.",
                                             "Rewarded intersitial ad failed to show with error: ",
                                             "Admob_RewardedInter",
                                             "rewarded_interstitial"};
    // The last branch takes every format that is not one of the first two. Slot and UnitId choose
    // the same way, so a new format needs a branch in all three or it will share the rewarded
    // interstitial's texts, slot and unit id.
    return format == NetworkAdFormat::Interstitial ? kInterstitial
           : format == NetworkAdFormat::Rewarded   ? kRewarded
                                                   : kRewardedInterstitial;
}

void RaiseAd(std::string_view name, std::string_view format) {
    GameEvents::Raise(name, {{"format", format}, {"network", kNetwork}});
}

}  // namespace

// ---- instance ----

GoogleAdMobController* GoogleAdMobController::Instance() {
    return instance->Get();
}

void GoogleAdMobController::OnCreate() {
    instance = engine::Ref<GoogleAdMobController>(this);
}

void GoogleAdMobController::OnStart() {
    // Keeps the root object, not just this one, so the controller can sit on a child and still
    // survive a scene change.
    GetWorld().KeepAcrossScenes(GetObject().Root());
    InitializeAds();
}

void GoogleAdMobController::OnDestroy() {
    // Clears the shared reference only while it still points here. If a second controller has
    // taken over, destroying the first must leave the second reachable.
    if (Instance() == this) instance = engine::Ref<GoogleAdMobController>();
}

void GoogleAdMobController::InitializeAds() {
    PrintStatus("Initialize Ads Called.");
    Network().SetiOSAppPauseOnBackground(true);
    // The listeners write lastStatus and start new loads without any locking, so they count on
    // running on the main thread.
    Network().SetRaiseAdEventsOnMainThread(true);
    // The callback may arrive after this component is gone, so it holds a Ref and tests it instead
    // of capturing a plain pointer. The load, show and inspector callbacks do the same.
    const engine::Ref<GoogleAdMobController> self(this);
    Network().Initialize([self] {
        if (!self) return;
        self->PrintStatus("Initialization : Complete");
        // The first loads wait for the completion callback, so none is requested before the
        // network has started.
        self->RequestAndLoadInterstitialAd();
        self->RequestAndLoadRewardedAd();
        self->RequestAndLoadRewardedInterstitialAd();
    });
}

// ---- full-screen formats ----

std::shared_ptr<engine::NetworkFullScreenAd>& GoogleAdMobController::Slot(NetworkAdFormat format) {
    return format == NetworkAdFormat::Interstitial ? interstitialAd
           : format == NetworkAdFormat::Rewarded   ? rewardedAd
                                                   : rewardedInterstitialAd;
}

const std::string& GoogleAdMobController::UnitId(NetworkAdFormat format) const {
    return format == NetworkAdFormat::Interstitial ? interstitialID
           : format == NetworkAdFormat::Rewarded   ? rewardAdUnitId
                                                   : rewardInterstitialAdUnitId;
}

// Unlike the two rewarded formats, the old ad is destroyed before the request. The slot is
// therefore empty while loading, and stays empty if the load fails.
void GoogleAdMobController::RequestAndLoadInterstitialAd() {
    PrintStatus(TextsOf(NetworkAdFormat::Interstitial).request);
    DestroyInterstitialAd();
    RequestAndLoad(NetworkAdFormat::Interstitial);
}

void GoogleAdMobController::RequestAndLoadRewardedAd() {
    PrintStatus(TextsOf(NetworkAdFormat::Rewarded).request);
    RequestAndLoad(NetworkAdFormat::Rewarded);
}

// The ad already in the slot is left alone and gives way only when Loaded stores its successor.
void GoogleAdMobController::RequestAndLoadRewardedInterstitialAd() {
    PrintStatus(TextsOf(NetworkAdFormat::RewardedInterstitial).request);
    RequestAndLoad(NetworkAdFormat::RewardedInterstitial);
}

// The shared step of all three formats. The result comes back through Loaded, so after this
// returns the slot need not hold a new ad yet.
void GoogleAdMobController::RequestAndLoad(NetworkAdFormat format) {
    CreateAdRequest();
    RaiseAd("ad_requested", TextsOf(format).trace);
    const engine::Ref<GoogleAdMobController> self(this);
    Network().Load(
        format, UnitId(format),
        [self, format](std::shared_ptr<engine::NetworkFullScreenAd> ad, const std::string& error) {
            if (self) self->Loaded(format, std::move(ad), error);
        });
}

// A failed load keeps whatever ad the field held: the next request finds it unable to show and
// asks again.
void GoogleAdMobController::Loaded(NetworkAdFormat format,
                                   std::shared_ptr<engine::NetworkFullScreenAd> ad,
                                   const std::string& error) {
    const auto& texts = TextsOf(format);
    // A non-empty error text is what marks a failed load, and it is tested before the ad pointer.
    // No new request is made here; the next show or readiness check that finds no usable ad makes
    // one.
    if (!error.empty()) {
        PrintStatus(std::string(texts.loadFailed) + error);
        GameEvents::Raise(
            "ad_failed",
            {{"format", texts.trace}, {"network", kNetwork}, {"stage", "load"}, {"error", error}});
        return;
    }
    // Neither an error nor an ad: the slot keeps its content and no event is raised.
    if (!ad) return;
    PrintStatus(texts.loaded);
    // Listeners go on before the ad is moved into its slot, because the local pointer is empty
    // after the move.
    ListenTo(*ad, format);
    Slot(format) = std::move(ad);
    RaiseAd("ad_loaded", texts.trace);
}

// Attaches the handlers that report an ad's life and start its replacement. It runs once for each
// loaded ad, since every load delivers its result through Loaded.
void GoogleAdMobController::ListenTo(engine::NetworkFullScreenAd& ad, NetworkAdFormat format) {
    const auto& texts = TextsOf(format);
    ad.OnAdFullScreenContentOpened.Add(this, [this, &texts] { PrintStatus(texts.opened); });
    ad.OnAdImpressionRecorded.Add(this, [this, &texts] { PrintStatus(texts.impression); });
    ad.OnAdClicked.Add(this, [this, &texts] { PrintStatus(texts.click); });
    ad.OnAdFullScreenContentClosed.Add(this, [this, &texts, format] {
        PrintStatus(texts.closed);
        RaiseAd("ad_closed", texts.trace);
        // An interstitial goes through its public request method, which also destroys the old ad.
        // The rewarded formats go straight to RequestAndLoad, so the closed text stays the last
        // status until the load answers.
        if (format == NetworkAdFormat::Interstitial)
            RequestAndLoadInterstitialAd();
        else
            RequestAndLoad(format);
    });
    ad.OnAdFullScreenContentFailed.Add(this, [this, &texts, format](const std::string& error) {
        PrintStatus(std::string(texts.showFailed) + error);
        // Shares its event name with a failed load; the stage, "display" here and "load" in
        // Loaded, tells them apart.
        GameEvents::Raise("ad_failed", {{"format", texts.trace},
                                        {"network", kNetwork},
                                        {"stage", "display"},
                                        {"error", error}});
        if (format == NetworkAdFormat::Interstitial)
            RequestAndLoadInterstitialAd();
        else
            RequestAndLoad(format);
    });
    ad.OnAdPaid.Add(this, [this, &texts, format](const engine::AdPaidValue& value) {
        // Both rewarded formats report as "Rewarded" to the attribution service and carry the
        // placement of the current reward type. The unit name and the trace text still separate
        // them: a rewarded interstitial watched for Coins gives "Admob_RewardedInter", "Rewarded",
        // "Shop_Coins" and "rewarded_interstitial".
        const bool rewarded = format != NetworkAdFormat::Interstitial;
        if (format == NetworkAdFormat::RewardedInterstitial)
            PrintStatus(fmt::format("{0} (currency: {1}, value: {2}",
                                    "Rewarded intersitial ad received a paid event.",
                                    value.currencyCode, value.valueMicros));
        OnPaid(value, texts.unitName, rewarded ? "Rewarded" : "Interstitial",
               rewarded ? Data_Quen::GetRewardedAdTypeAdjustEvent() : "NULL", texts.trace);
    });
}

// Returns true once Show has been called, which does not yet mean the ad appeared; a display
// failure arrives later through the ad's failed event. On false a new load has been requested, so
// a later call may succeed.
bool GoogleAdMobController::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->CanShowAd()) {
        // Set before Show, so that anything running during that call already sees it.
        AdsManager::isInterstitialAdPresent = true;
        RaiseAd("ad_shown", "interstitial");
        interstitialAd->Show();
        return true;
    }
    PrintStatus(TextsOf(NetworkAdFormat::Interstitial).notReady);
    RequestAndLoadInterstitialAd();
    return false;
}

// Not a plain query: a negative answer also replaces the last status and sends a new load request,
// so polling it while no ad is ready sends one request per call.
bool GoogleAdMobController::isRewardedAdLoaded() {
    if (rewardedAd && rewardedAd->CanShowAd()) return true;
    PrintStatus(TextsOf(NetworkAdFormat::Rewarded).notReady);
    RequestAndLoadRewardedAd();
    return false;
}

// Checks readiness itself, so calling isRewardedAdLoaded first is optional. False means nothing
// was shown and a load was requested.
bool GoogleAdMobController::ShowRewardAd() {
    if (!rewardedAd || !rewardedAd->CanShowAd()) {
        PrintStatus(TextsOf(NetworkAdFormat::Rewarded).notReady);
        RequestAndLoadRewardedAd();
        return false;
    }
    RaiseAd("ad_shown", "rewarded");
    const engine::Ref<GoogleAdMobController> self(this);
    // Runs when the network grants the reward. It only sets giveReward; the listeners of Data_Quen
    // hear of it from OnFrame.
    rewardedAd->Show([self] {
        if (self) self->HandleUserEarnerReward();
    });
    return true;
}

// Same contract as isRewardedAdLoaded, including the load request on a miss.
bool GoogleAdMobController::isRewardedIntLoaded() {
    if (rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd()) return true;
    PrintStatus(TextsOf(NetworkAdFormat::RewardedInterstitial).notReady);
    RequestAndLoadRewardedInterstitialAd();
    return false;
}

bool GoogleAdMobController::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialAd || !rewardedInterstitialAd->CanShowAd()) {
        PrintStatus(TextsOf(NetworkAdFormat::RewardedInterstitial).notReady);
        RequestAndLoadRewardedInterstitialAd();
        return false;
    }
    RaiseAd("ad_shown", "rewarded_interstitial");
    const engine::Ref<GoogleAdMobController> self(this);
    // Sets a flag of its own, so a reward from this format and one from a rewarded ad can both be
    // pending.
    rewardedInterstitialAd->Show([self] {
        if (self) self->HandleUserEarnerRewardInter();
    });
    return true;
}

// Does nothing on an empty slot, so it can be called before the first load. Resetting the pointer
// makes the readiness checks fail until a new ad arrives.
void GoogleAdMobController::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    interstitialAd->Destroy();
    interstitialAd.reset();
}

// ---- rewards ----

// One reward a frame, outside the network's callbacks: a rewarded interstitial's waits a frame
// behind a rewarded ad's.
void GoogleAdMobController::OnFrame() {
    if (giveReward) {
        // Cleared before the listeners run, so a reward flagged while they run is kept for the
        // next frame.
        giveReward = false;
        RewardSuccess();
    } else if (giveRewardInter) {
        giveRewardInter = false;
        RewardSuccess();
    }
}

// Carries no reward type: both formats end in the same event, and Data_Quen adds the type it holds
// at this moment.
void GoogleAdMobController::RewardSuccess() {
    Data_Quen::RewardedAdWatched();
}

// ---- banners ----

void GoogleAdMobController::ShowBanner() {
    if (bannerView)
        bannerView->Show();
    else
        RequestBannerAd();
}

void GoogleAdMobController::RequestBannerAd() {
    PrintStatus("Requesting Banner ad.");
    // Removes the earlier view first, so repeated requests never leave two top banners behind.
    DestroyBannerAd();
    bannerView = Network().CreateBannerView(bannerID, engine::NetworkAdSize::AnchoredAdaptive,
                                            engine::NetworkAdPosition::Top);
    // Listeners are attached before LoadAd, so a result that comes at once is not missed.
    ListenTo(*bannerView, false);
    bannerView->LoadAd();
    bannerView->Hide();
}

void GoogleAdMobController::HideBannerAd() {
    if (bannerView) bannerView->Hide();
}

void GoogleAdMobController::DestroyBannerAd() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

// Works like RequestBannerAd, except that the new view is not hidden after loading starts.
void GoogleAdMobController::RequestRectBannerAd() {
    PrintStatus("Requesting rectBanner ad.");
    DestroyRectBannerAd();
    rectbannerView =
        Network().CreateBannerView(rectbannerID, engine::NetworkAdSize::MediumRectangle,
                                   engine::NetworkAdPosition::BottomLeft);
    ListenTo(*rectbannerView, true);
    rectbannerView->LoadAd();
}

// Unlike ShowBanner, this requests nothing when there is no view; RequestRectBannerAd must have
// run first.
void GoogleAdMobController::ShowRectBannerAd() {
    if (rectbannerView) rectbannerView->Show();
}

void GoogleAdMobController::HideRectBannerAd() {
    if (rectbannerView) rectbannerView->Hide();
}

void GoogleAdMobController::DestroyRectBannerAd() {
    if (!rectbannerView) return;
    rectbannerView->Destroy();
    rectbannerView.reset();
}

// Both banners share the status texts and the trace format "banner". The `rect` flag matters only
// for paid events, where it picks "Admob_RectBanner" over "Admob_Banner".
void GoogleAdMobController::ListenTo(engine::NetworkBannerView& banner, bool rect) {
    banner.OnBannerAdLoaded.Add(this, [this] { PrintStatus("Banner ad loaded."); });
    banner.OnBannerAdLoadFailed.Add(this, [this](const std::string& error) {
        PrintStatus("Banner ad failed to load with error: " + error);
    });
    banner.OnAdImpressionRecorded.Add(this,
                                      [this] { PrintStatus("Banner ad recorded an impression."); });
    banner.OnAdClicked.Add(this, [this] { PrintStatus("Banner ad recorded a click."); });
    banner.OnAdFullScreenContentOpened.Add(this, [this] { PrintStatus("Banner ad opening."); });
    banner.OnAdFullScreenContentClosed.Add(this, [this] { PrintStatus("Banner ad closed."); });
    banner.OnAdPaid.Add(this, [this, rect](const engine::AdPaidValue& value) {
        OnPaid(value, rect ? "Admob_RectBanner" : "Admob_Banner", "Banner", "NULL", "banner");
    });
}

void GoogleAdMobController::OpenAdInspector() {
    PrintStatus("Opening Ad inspector.");
    const engine::Ref<GoogleAdMobController> self(this);
    Network().OpenAdInspector([self](const std::string& error) {
        if (!self) return;
        // An empty error text means success, the same convention as in Loaded.
        self->PrintStatus(error.empty() ? std::string("Ad inspector opened successfully.")
                                        : "Ad inspector failed to open with error: " + error);
    });
}

// ---- paid impressions ----

// The revenue is divided in single precision, as the network's own wrapper does, so its
// rounding shows in the reported text.
void GoogleAdMobController::OnPaid(const engine::AdPaidValue& value, std::string_view unitName,
                                   std::string_view format, std::string_view placement,
                                   std::string_view trace) {
    engine::Services& services = engine::Services::Current();
    // This report gets the network's value untouched, in micros; the impression report below gets
    // the converted amount as text.
    services.Attribution().ReportSecondNetworkAdRevenue(value);
    // Micros are millionths of a currency unit: 1500000 becomes 1.5 exactly, while 10000 becomes
    // the float nearest 0.01 and prints as 0.009999999776482582 once widened to double. Each paid
    // impression overwrites the field; nothing is summed.
    revenue = static_cast<double>(static_cast<float>(value.valueMicros) / 1000000.0f);
    services.Attribution().ReportAdImpression("Admob", "Google Admob", unitName, format, placement,
                                              fmt::format("{}", revenue), value.currencyCode);
    GameEvents::Raise("paid_impression",
                      {{"format", trace}, {"network", kNetwork}, {"value", revenue}});
}

}  // namespace game
