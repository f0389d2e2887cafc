/*
 * Simulates a mediation SDK: start-up and consent, full-screen ads and one banner. A full-screen
 * ad goes through LoadAd, a fill in its LocalAdUnit, and ShowAd, which empties the unit and puts
 * up an overlay; the outcomes reach the game as events raised for the format. The banner is
 * different: bannerState gathers id, position, size, colour and the wish to be seen, and these are
 * applied once a fill creates the view.
 */
#include "engine/services/LocalMediationService.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AdBannerView.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AnalyticsStore.h"
#include "engine/services/ConsentFlowPanel.h"
#include "engine/services/ServiceLatency.h"
#include "engine/ui/Canvas.h"

// Sections: start-up and consent | full-screen formats | the banner

namespace engine {
namespace {

constexpr const char* kService = "mediation";
constexpr int kErrorUnknownUnit = -5603;  // the ad unit is not one of this app's
constexpr int kErrorNotReady = -24;
constexpr int kErrorDisplay = -23;

// The format labels the SDK's ad info carries.
const char* Label(MediationAdFormat format) {
    switch (format) {
        case MediationAdFormat::Interstitial:
            return "INTER";
        case MediationAdFormat::Rewarded:
            return "REWARDED";
        case MediationAdFormat::AppOpen:
            return "APPOPEN";
        case MediationAdFormat::Banner:
            break;
    }
    return "BANNER";
}

AdOverlayKind Kind(MediationAdFormat format) {
    return format == MediationAdFormat::Rewarded  ? AdOverlayKind::Rewarded
           : format == MediationAdFormat::AppOpen ? AdOverlayKind::AppOpen
                                                  : AdOverlayKind::Interstitial;
}

AdBannerPlacement Placement(MediationBannerPosition position) {
    switch (position) {
        case MediationBannerPosition::TopCenter:
            return AdBannerPlacement::TopCenter;
        case MediationBannerPosition::BottomLeft:
            return AdBannerPlacement::BottomLeft;
        case MediationBannerPosition::BottomCenter:
            return AdBannerPlacement::BottomCenter;
        case MediationBannerPosition::TopLeft:
            break;
    }
    return AdBannerPlacement::TopLeft;
}

}  // namespace

// The units share one generator, so a load of one format shifts the draws of the others; the same
// seed repeats a session only if the answers come in the same order.
LocalMediationService::LocalMediationService(const ServiceSettings& s, AnalyticsStore& st,
                                             CancellationToken t)
    : settings(s),
      store(st),
      token(t),
      random(s.mediationSeed),
      interstitial(s.mediationInterstitial, random, t),
      rewarded(s.mediationRewarded, random, t),
      appOpen(s.mediationAppOpen, random, t),
      banner(s.mediationBanner, random, t) {}

LocalMediationService::~LocalMediationService() = default;

// ---- start-up and consent ----

void LocalMediationService::Initialize() {
    if (starting) return;
    starting = true;
    ServiceLatency::After(settings.mediationLatencyMs, token, [this] {
        // Set before the event, so that its handlers already see the started state, for instance
        // in IsInGdprRegion.
        initialized = true;
        store.Record(kService, "sdk_initialized",
                     nlohmann::json{{"gdprRegion", settings.gdprRegion}}.dump());
        OnSdkInitialized().Raise();
    });
}

// False can also mean not started yet, so the answer counts only after the SDK has initialised.
bool LocalMediationService::IsInGdprRegion() const {
    return initialized && settings.gdprRegion;
}

// A failure is answered with an error text and consent false, a choice of the player with an empty
// error. The choice is only handed to the callback; it is stored when SetHasUserConsent is called.
void LocalMediationService::ShowConsentFlow(std::function<void(const ConsentFlowResult&)> done) {
    if (!initialized || settings.consentFlowFails) {
        const std::string error =
            initialized ? "the consent flow could not be loaded" : "the SDK has not started";
        ServiceLatency::After(0, token, [done = std::move(done), error] { done({error, false}); });
        return;
    }
    ConsentFlowPanel::Show(World::Current(), [done = std::move(done)](bool consented) {
        done({{}, consented});
    });
}

void LocalMediationService::SetHasUserConsent(bool consent) {
    hasUserConsent = consent;
    store.Record(kService, "has_user_consent", nlohmann::json{{"consent", consent}}.dump());
}

// ---- full-screen formats ----

LocalAdUnit* LocalMediationService::Unit(MediationAdFormat format, const std::string& adUnitId) {
    // as_const selects the const overload; without it this function would call itself. Casting
    // const away is allowed because the object is not const here.
    return const_cast<LocalAdUnit*>(std::as_const(*this).Unit(format, adUnitId));
}

const LocalAdUnit* LocalMediationService::Unit(MediationAdFormat format,
                                               const std::string& adUnitId) const {
    const LocalAdUnit* unit = format == MediationAdFormat::Interstitial ? &interstitial
                              : format == MediationAdFormat::Rewarded   ? &rewarded
                              : format == MediationAdFormat::AppOpen    ? &appOpen
                                                                        : &banner;
    const std::string& configured = unit->Settings().adUnitId;
    return !adUnitId.empty() && adUnitId == configured ? unit : nullptr;
}

// Also works for an id that is not configured, since display failures are reported with it: the
// revenue is then 0.
MediationAdInfo LocalMediationService::Info(MediationAdFormat format,
                                            const std::string& adUnitId) const {
    const LocalAdUnit* unit = Unit(format, adUnitId);
    return {.revenue = unit ? unit->Settings().revenue : 0.0,
            .networkName = networkName,
            .adUnitIdentifier = adUnitId,
            .placement = {},
            .adFormat = Label(format)};
}

void LocalMediationService::LoadAd(MediationAdFormat format, const std::string& adUnitId) {
    LocalAdUnit* unit = Unit(format, adUnitId);
    if (!unit) {
        // The id is captured by value because the caller's string may be gone when the event is
        // raised.
        ServiceLatency::After(0, token, [this, format, adUnitId] {
            Events(format).OnAdLoadFailedEvent.Raise(
                adUnitId, {kErrorUnknownUnit, "The ad unit is not set up for this app."});
        });
        return;
    }
    // While this unit is loading or holds a ready ad, Load drops the callback: a second LoadAd in
    // that time raises no event of its own.
    unit->Load([this, format, adUnitId](const std::string& error) {
        if (error.empty())
            Events(format).OnAdLoadedEvent.Raise(adUnitId, Info(format, adUnitId));
        else
            Events(format).OnAdLoadFailedEvent.Raise(
                adUnitId, {error == LocalAdUnit::noFillMessage ? 204 : -1009, error});
    });
}

bool LocalMediationService::IsAdReady(MediationAdFormat format, const std::string& adUnitId) const {
    const LocalAdUnit* unit = Unit(format, adUnitId);
    return unit && unit->Ready();
}

void LocalMediationService::DisplayFailed(MediationAdFormat format, const std::string& adUnitId,
                                          std::string message) {
    ServiceLatency::After(0, token, [this, format, adUnitId, message = std::move(message)] {
        // The code is chosen by comparing the text, so this message must stay the same as the one
        // ShowAd passes; any other text gives kErrorDisplay.
        Events(format).OnAdDisplayFailedEvent.Raise(
            adUnitId, {message == "The ad is not ready." ? kErrorNotReady : kErrorDisplay, message},
            Info(format, adUnitId));
    });
}

void LocalMediationService::ShowAd(MediationAdFormat format, const std::string& adUnitId) {
    LocalAdUnit* unit = Unit(format, adUnitId);
    if (!unit || !unit->Ready()) {
        DisplayFailed(format, adUnitId, "The ad is not ready.");
        return;
    }
    // The ad is used up before the checks below, so a failed display also needs a new LoadAd.
    unit->Take();
    // One overlay at a time: a ready ad shown on top of another fails.
    if (unit->Settings().displayFails || showing) {
        DisplayFailed(format, adUnitId, "The ad could not be presented.");
        return;
    }
    const AdOverlayContent content{.kind = Kind(format),
                                   .servedBy = networkName,
                                   .closeAfterSeconds = settings.adDisplay.closeAfterSeconds,
                                   .rewardedSeconds = settings.adDisplay.rewardedSeconds};
    AdOverlay::Callbacks callbacks;
    callbacks.earned = [this, format, adUnitId] {
        Events(format).OnAdReceivedRewardEvent.Raise(adUnitId, Info(format, adUnitId));
    };
    callbacks.closed = [this, format, adUnitId](bool) {
        Events(format).OnAdHiddenEvent.Raise(adUnitId, Info(format, adUnitId));
    };
    showing = Ref<AdOverlay>(AdOverlay::Show(World::Current(), content, std::move(callbacks)));
    // Revenue counts from the moment the ad is put up, not when it is closed.
    Events(format).OnAdRevenuePaidEvent.Raise(adUnitId, Info(format, adUnitId));
}

AdOverlay* LocalMediationService::Showing() const {
    return showing.Get();
}

// ---- the banner ----

bool LocalMediationService::IsBanner(const std::string& adUnitId) const {
    return bannerState.created && adUnitId == bannerState.adUnitId;
}

void LocalMediationService::CreateBanner(const std::string& adUnitId,
                                         MediationBannerPosition position) {
    // There is one banner state, so the view of an earlier call must go before its data is
    // overwritten.
    if (bannerState.created && bannerState.view) bannerState.view->Destroy();
    bannerState.adUnitId = adUnitId;
    bannerState.position = position;
    bannerState.created = true;
    const MediationAdFormat format = MediationAdFormat::Banner;
    if (!Unit(format, adUnitId)) {
        LoadAd(format, adUnitId);  // reports the unknown unit
        return;
    }
    // The view is created only when a fill arrives. Calls made before that only change
    // bannerState, which BannerLoaded then applies.
    banner.Load([this, adUnitId](const std::string& error) {
        if (!error.empty()) {
            Events(MediationAdFormat::Banner)
                .OnAdLoadFailedEvent.Raise(
                    adUnitId, {error == LocalAdUnit::noFillMessage ? 204 : -1009, error});
            return;
        }
        BannerLoaded();
    });
}

void LocalMediationService::BannerLoaded() {
    const std::string& id = bannerState.adUnitId;
    AdBannerView& view = AdBannerView::Create(World::Current(), Placement(bannerState.position),
                                              {0, 0}, networkName);
    // Must be set before PlaceBanner, which does nothing without a view.
    bannerState.view = Ref<AdBannerView>(view);
    view.SetBackgroundColor(bannerState.background);
    PlaceBanner();
    Events(MediationAdFormat::Banner)
        .OnAdLoadedEvent.Raise(id, Info(MediationAdFormat::Banner, id));
    // Makes up for a ShowBanner that came before the fill. If a handler of the loaded event has
    // already shown the banner, ShowBanner returns early and no second revenue is reported.
    if (bannerState.wanted) ShowBanner(id);
}

// A phone's adaptive banner spans the screen; a tablet's has the width it was given and the
// height of its "height" parameter.
void LocalMediationService::PlaceBanner() {
    if (!bannerState.view) return;
    const float screenWidth = static_cast<float>(Canvas::ScreenSize().x);
    // With adaptive set, a 1536-pixel screen gives 1536 by 60 whatever width and height were set.
    // Without it, width 728 and height 90 are taken as they are, and a 0 in either falls back to
    // the screen width or the adaptive height.
    const float width =
        bannerState.adaptive || bannerState.width <= 0 ? screenWidth : bannerState.width;
    const float height = !bannerState.adaptive && bannerState.height > 0
                             ? bannerState.height
                             : GetAdaptiveBannerHeight(width);
    bannerState.view->SetSizePixels({width, height});
}

void LocalMediationService::ShowBanner(const std::string& adUnitId) {
    if (!IsBanner(adUnitId)) return;
    // Kept even without a view, so a banner asked for too early appears when it loads.
    bannerState.wanted = true;
    AdBannerView* view = bannerState.view.Get();
    // Revenue is reported each time the banner goes from hidden to shown; a call while it is
    // showing reports nothing.
    if (!view || view->Showing()) return;
    view->Show();
    Events(MediationAdFormat::Banner)
        .OnAdRevenuePaidEvent.Raise(adUnitId, Info(MediationAdFormat::Banner, adUnitId));
}

void LocalMediationService::HideBanner(const std::string& adUnitId) {
    if (!IsBanner(adUnitId)) return;
    // Also cancels a show that is still waiting for the fill.
    bannerState.wanted = false;
    if (bannerState.view) bannerState.view->Hide();
}

void LocalMediationService::SetBannerWidth(const std::string& adUnitId, float width) {
    // A configured id is enough, so the width can be set before CreateBanner.
    if (!IsBanner(adUnitId) && !Unit(MediationAdFormat::Banner, adUnitId)) return;
    // A negative width becomes 0, which PlaceBanner reads as the full screen width.
    bannerState.width = std::max(width, 0.0f);
    PlaceBanner();
}

void LocalMediationService::SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) {
    // Unlike the width, the colour is ignored until CreateBanner has been called with this id.
    if (!IsBanner(adUnitId)) return;
    bannerState.background = color;
    if (bannerState.view) bannerState.view->SetBackgroundColor(color);
}

void LocalMediationService::SetBannerExtraParameter(const std::string& adUnitId,
                                                    std::string_view key, std::string_view value) {
    if (!Unit(MediationAdFormat::Banner, adUnitId)) return;
    // Exact match: "True" or "1" turns adaptive sizing off.
    if (key == "adaptive_banner") bannerState.adaptive = value == "true";
    if (key == "height") {
        float height = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), height);
        // The whole text must be a number: "90" is taken, "90px" stops at the p and is refused,
        // leaving the earlier height. A 0 is accepted and means the adaptive height.
        if (error == std::errc() && end == value.data() + value.size() && height >= 0)
            bannerState.height = height;
        else
            Log::Warning("ads",
                         "The banner's \"height\" parameter '{}' is not a height; it stays "
                         "adaptive.",
                         value);
    }
    PlaceBanner();
}

// Anchored adaptive banners are the classic 50 pixels tall up to 1280 pixels wide, then grow
// with the width up to 90.
float LocalMediationService::GetAdaptiveBannerHeight(float width) const {
    // 1280 / 25.6 is 50 and 2304 / 25.6 is 90, the ends of the range; 1920 gives 75. Rounding
    // keeps whole pixels.
    return std::clamp(std::round(width / 25.6f), 50.0f, 90.0f);
}

void LocalMediationService::ShowMediationDebugger() {
    Log::Info("ads", "The mediation debugger: SDK {}, interstitial {}, rewarded {}, app-open {}.",
              initialized ? "started" : "not started", interstitial.Ready() ? "ready" : "empty",
              rewarded.Ready() ? "ready" : "empty", appOpen.Ready() ? "ready" : "empty");
}

AdBannerView* LocalMediationService::Banner() const {
    return bannerState.view.Get();
}

}  // namespace engine
