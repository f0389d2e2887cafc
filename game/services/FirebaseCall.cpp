/*
 * Carries the analytics start-up from one asynchronous answer to the next: OnCreate asks for the
 * dependency check, its answer leads to initialisation, the stored defaults lead to the fetch, and
 * a successful fetch leads to activation and the reading of the values. Each callback holds a Ref
 * to the component and does nothing if that has gone. The registered instance, the ads link and
 * the internet switch are static, so other classes reach them without holding this component.
 * Consent and events enter from outside this chain.
 */
#include "game/services/FirebaseCall.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefsManager.h"

// Sections: instance | events and consent | start-up | fetch | remote values

namespace game {
namespace {

constexpr const char* kCategory = "services";
constexpr const char* kAdTimer = "AdTimer";
constexpr const char* kCheckInternet = "CheckInternet";

// Looked up at each use instead of being stored, so a callback that runs later reaches the service
// that is current at that moment.
engine::AnalyticsService& Analytics() {
    return engine::Services::Current().Analytics();
}

// Takes milliseconds since the Unix epoch and drops the fraction before formatting, so 1500 prints
// as 1970-01-01 00:00:01 UTC.
std::string TimeText(int64_t ms) {
    const std::chrono::sys_time<std::chrono::milliseconds> at{std::chrono::milliseconds{ms}};
    return fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", std::chrono::floor<std::chrono::seconds>(at));
}

}  // namespace

// ---- instance ----

FirebaseCall* FirebaseCall::Instance() {
    // Can be null, for example before the first OnCreate, so callers have to test the result.
    return instance->Get();
}

void FirebaseCall::SetAdsLink(FirebaseAdsLink* link) {
    // Only the raw pointer is kept and ownership stays with the caller, so the link must be
    // replaced or set to nullptr before it is destroyed.
    adsLink = link;
}

FirebaseAdsLink* FirebaseCall::AdsLink() {
    return *adsLink;
}

void FirebaseCall::OnCreate() {
    GetWorld().KeepAcrossScenes(GetObject());
    // Only an empty slot is filled: an instance that is already registered stays the one that
    // callers get.
    if (!instance->Get()) instance = engine::Ref<FirebaseCall>(this);
    OnFireBase();
}

void FirebaseCall::Debug(std::string_view text) const {
    // The text goes in as an argument and not as the format string, so braces inside it are
    // printed as they are.
    if (isDebug) engine::Log::Error(kCategory, "{}", text);
}

// ---- events and consent ----

void FirebaseCall::Event(std::string_view name) {
    if (firebaseInitialized) Analytics().LogEvent(name);
}

void FirebaseCall::SendFirebaseConsentDetail(char ad_Personalization) {
    const engine::ConsentStatus status =
        ad_Personalization == '1' ? engine::ConsentStatus::Granted : engine::ConsentStatus::Denied;
    // One answer covers all four consent types, and the whole map is sent each time. Unlike Event,
    // this does not wait for firebaseInitialized.
    for (const engine::ConsentType type :
         {engine::ConsentType::AnalyticsStorage, engine::ConsentType::AdStorage,
          engine::ConsentType::AdUserData, engine::ConsentType::AdPersonalization})
        consentdata[type] = status;
    consentStatus = status;
    Analytics().SetConsent(consentdata);
}

// ---- start-up ----

void FirebaseCall::OnFireBase() {
    const engine::Ref<FirebaseCall> self(this);
    Analytics().CheckAndFixDependencies([self](engine::DependencyStatus status) {
        if (self) self->OnDependenciesChecked(status);
    });
}

void FirebaseCall::OnDependenciesChecked(engine::DependencyStatus status) {
    // Kept for every outcome, but only Available goes on to initialisation; any other status ends
    // the chain here with an event.
    dependencyStatus = status;
    if (status == engine::DependencyStatus::Available) {
        InitializeFirebase();
        return;
    }
    engine::Log::Error(kCategory, "Could not resolve all Firebase dependencies: {}",
                       engine::Name(status));
    GameEvents::Raise("analytics_unavailable", {{"status", engine::Name(status)}});
}

void FirebaseCall::InitializeFirebase() {
    engine::AnalyticsService& analytics = Analytics();
    Debug("Enabling data collection.");
    analytics.SetAnalyticsCollectionEnabled(true);
    Debug("Set user properties.");
    analytics.SetUserProperty("sign_up_method", "Google");
    // Set before the defaults are stored, so Event already passes names on while that answer is
    // outstanding.
    firebaseInitialized = true;
    const engine::Ref<FirebaseCall> self(this);
    // Defaults come before the fetch so that both keys have a value of the right type. The fetch
    // starts from the completion callback, which keeps the two steps in order.
    analytics.SetDefaults(
        {{kAdTimer, engine::RemoteValue(int64_t{0})}, {kCheckInternet, engine::RemoteValue(false)}},
        [self] {
            if (self) self->FetchDataAsync();
        });
}

// ---- fetch ----

void FirebaseCall::FetchDataAsync() {
    Debug("Fetching data...");
    const engine::Ref<FirebaseCall> self(this);
    Analytics().Fetch([self](engine::FetchTaskResult task) {
        if (self) self->FetchComplete(task);
    });
}

void FirebaseCall::FetchComplete(engine::FetchTaskResult task) {
    // The task's flags only choose the progress text; what happens next is decided by the
    // service's own lastFetchStatus below.
    if (task.cancelled)
        Debug("Fetch canceled.");
    else if (task.faulted)
        Debug("Fetch encountered an error.");
    else
        Debug("Fetch completed successfully!");
    const engine::RemoteConfigInfo info = Analytics().Info();
    switch (info.lastFetchStatus) {
        case engine::LastFetchStatus::Success: {
            GameEvents::Raise("remote_fetch", {{"outcome", "success"}});
            const engine::Ref<FirebaseCall> self(this);
            // Fetched values take effect only once activated, so they are read inside this
            // callback and not right after the fetch.
            Analytics().Activate([self] {
                if (!self) return;
                self->Debug(fmt::format("Remote data loaded and ready (last fetch time {}).",
                                        TimeText(Analytics().Info().fetchTimeMs)));
                self->GetRemoteData();
            });
            return;
        }
        case engine::LastFetchStatus::Failure: {
            // Any failure reason other than Throttled is reported as "failed".
            const bool throttled =
                info.lastFetchFailureReason == engine::FetchFailureReason::Throttled;
            if (throttled) Debug("Fetch throttled until " + TimeText(info.throttledEndTimeMs));
            if (info.lastFetchFailureReason == engine::FetchFailureReason::Error)
                Debug("Fetch failed for unknown reason");
            GameEvents::Raise("remote_fetch", {{"outcome", throttled ? "throttled" : "failed"}});
            StartBannersWithoutRemoteValues();
            return;
        }
        case engine::LastFetchStatus::Pending:
            Debug("Latest Fetch call still pending.");
            GameEvents::Raise("remote_fetch", {{"outcome", "pending"}});
            StartBannersWithoutRemoteValues();
            return;
    }
}

void FirebaseCall::StartBannersWithoutRemoteValues() const {
    if (FirebaseAdsLink* ads = AdsLink()) ads->InitializeBannerAds();
}

// ---- remote values ----

void FirebaseCall::GetRemoteData() {
    engine::AnalyticsService& analytics = Analytics();
    std::optional<int64_t> adTimer = analytics.GetValue(kAdTimer).LongValue();
    if (!adTimer) {
        engine::Log::Error(kCategory,
                           "The remote value \"{}\" is {}, not a whole number; the pacing stays "
                           "at 0 s.",
                           kAdTimer, analytics.GetValue(kAdTimer).ToJson());
        adTimer = 0;
    }
    // a negative pacing would let every interstitial through at once: none is the floor
    const long threshold = static_cast<long>(std::max<int64_t>(*adTimer, 0));
    if (FirebaseAdsLink* ads = AdsLink()) ads->SetAdShowTimerThreshold(threshold);

    std::optional<bool> check = analytics.GetValue(kCheckInternet).BooleanValue();
    if (!check) {
        engine::Log::Error(kCategory,
                           "The remote value \"{}\" is {}, not a boolean; the no-internet watch "
                           "stays off.",
                           kCheckInternet, analytics.GetValue(kCheckInternet).ToJson());
        check = false;
    }
    // The static switch and the preference are both written before the event and the listeners
    // run, so a listener reading either one sees the new value.
    isCheckInternet = *check;
    PrefsManager::lastNetPanelFetchedValue(*check ? 1 : 0);
    GameEvents::Raise("remote_values", {{kAdTimer, static_cast<double>(threshold)},
                                        {kCheckInternet, *check ? "true" : "false"}});
    if (onRemoteValuedFetched.HasListeners()) onRemoteValuedFetched.Raise();
}

}  // namespace game
