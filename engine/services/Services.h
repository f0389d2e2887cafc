#pragma once
// The outside services of the game, all run locally (see DESIGN.md, "Outside services,
// simulated"), with their settings and the analytics store they report into. The app and the
// headless harness make one at start-up and make it current; game code reaches the services
// through Services::Current().
//
// Used before any was made current, Current() logs once and makes an in-memory set with the
// settings file's values and a fixed online network, so a misconfigured start keeps running.

#include <memory>

#include "engine/core/Task.h"
#include "engine/services/AnalyticsStore.h"
#include "engine/services/LinkOpener.h"
#include "engine/services/LocalAdNetworkService.h"
#include "engine/services/LocalAdRevenueService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalAttributionService.h"
#include "engine/services/LocalGameAnalyticsService.h"
#include "engine/services/LocalMediationService.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

class Services {
  public:
    /// Opens a session in `store`.
    Services(ServiceSettings settings, std::unique_ptr<AnalyticsStore> store);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// Makes `services` current; the caller keeps ownership (nullptr clears). Statics::ResetAll
    /// clears it too.
    static void SetCurrent(Services* services);
    static Services& Current();

    const ServiceSettings& Settings() const { return settings; }
    AnalyticsStore& Store() { return *store; }
    AnalyticsService& Analytics() { return analytics; }
    GameAnalyticsService& GameAnalytics() { return gameAnalytics; }
    AdRevenueService& AdRevenue() { return adRevenue; }
    AttributionService& Attribution() { return attribution; }
    MediationService& Mediation() { return mediation; }
    /// The local mediation network itself, for tests and pictures that look at its ads.
    LocalMediationService& LocalMediation() { return mediation; }
    AdNetworkService& SecondAdNetwork() { return secondNetwork; }
    NetworkReachability& Network() { return network; }
    LinkOpener& Links() { return links; }

  private:
    // first made, last gone: no answer of a service outlives the services
    CancellationSource lifetime;
    ServiceSettings settings;
    std::unique_ptr<AnalyticsStore> store;
    LocalAnalyticsService analytics;
    LocalGameAnalyticsService gameAnalytics;
    LocalAdRevenueService adRevenue;
    LocalAttributionService attribution;
    LocalMediationService mediation;
    LocalAdNetworkService secondNetwork;
    NetworkReachability network;
    LinkOpener links;
};

}  // namespace engine
