#pragma once
// Brings up the general analytics service at start-up and applies the two remote values:
// dependency check, initialisation, in-app defaults, a fetch, and on success the activation and
// "AdTimer" (interstitial pacing, for the ads side) and "CheckInternet" (the no-internet watch,
// stored in the preference "netPanelFetched"). A fetch that fails or is still pending starts the
// banner instead. Lives in the splash scene's services object and survives scene changes.
//
// Every step answers on the main thread. Its outcome is a `remote_fetch` game event (`outcome`:
// success, throttled, failed, pending, cancelled), then `remote_values` (`AdTimer`,
// `CheckInternet`) once the values are applied, or `analytics_unavailable` (`status`) when the
// dependency check fails.

#include <map>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/services/AnalyticsService.h"
#include "game/services/FirebaseAdsLink.h"

namespace game {

class FirebaseCall : public engine::Component {
  public:
    // ---- authored ----
    bool isDebug = false;  ///< progress texts go to the error log

    // ---- running ----
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
    bool firebaseInitialized = false;
    engine::ConsentStatus consentStatus = engine::ConsentStatus::Granted;
    std::map<engine::ConsentType, engine::ConsentStatus> consentdata;

    /// The remote switch of the no-internet watch; true until a fetch says otherwise.
    inline static engine::StaticValue<bool> isCheckInternet{true};
    /// Raised after the remote values have been applied.
    inline static engine::Event<> onRemoteValuedFetched;

    static FirebaseCall* Instance();
    /// The ads side that takes "AdTimer" and starts the banner; nullptr when there is none.
    static void SetAdsLink(FirebaseAdsLink* link);
    static FirebaseAdsLink* AdsLink();

    void OnCreate() override;

    /// Asks the service to check its dependencies; the start-up goes on from the answer.
    void OnFireBase();
    /// A parameterless general-analytics event; dropped until the service is initialised.
    void Event(std::string_view name);
    /// '1' grants every consent type, anything else denies them; hands them to the service.
    void SendFirebaseConsentDetail(char ad_Personalization);

    // ---- the start-up steps, in order ----
    void OnDependenciesChecked(engine::DependencyStatus status);
    void InitializeFirebase();
    void FetchDataAsync();
    void FetchComplete(engine::FetchTaskResult task);
    void GetRemoteData();

  private:
    void Debug(std::string_view text) const;
    /// A fetch that brought no values: the banner starts with the in-app pacing.
    void StartBannersWithoutRemoteValues() const;

    inline static engine::StaticValue<engine::Ref<FirebaseCall>> instance{};
    inline static engine::StaticValue<FirebaseAdsLink*> adsLink{nullptr};
};

}  // namespace game
