/*
 * Keeps the state of a simulated ad network: its units, the generator they share and the flags
 * that order the start-up. The first Initialize sets starting, and initialized follows after the
 * latency; until then Load answers with an error. The service and its units hold references to the
 * settings, which must outlive them.
 */
#pragma once
// The second ad network, run locally: it starts after the settings' latency, and each format
// fills as the settings say (LocalAdUnit). Unit ids are settings and never logged.

#include <random>

#include "engine/core/Task.h"
#include "engine/services/AdNetworkService.h"
#include "engine/services/LocalAdUnit.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

class LocalAdNetworkService : public AdNetworkService {
  public:
    LocalAdNetworkService(const ServiceSettings& settings, CancellationToken token);

    void Initialize(std::function<void()> done) override;
    bool IsInitialized() const override { return initialized; }
    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground = pause; }
    void SetRaiseAdEventsOnMainThread(bool mainThread) override { eventsOnMainThread = mainThread; }
    void Load(NetworkAdFormat format, const std::string& adUnitId, LoadDone done) override;
    std::shared_ptr<NetworkBannerView> CreateBannerView(const std::string& adUnitId,
                                                        NetworkAdSize size,
                                                        NetworkAdPosition position) override;
    void OpenAdInspector(std::function<void(const std::string& error)> closed) override;

  private:
    // Null unless the id is the one configured for that format.
    LocalAdUnit* Unit(NetworkAdFormat format, const std::string& adUnitId);
    void Fail(const LoadDone& done, std::string error);

    const ServiceSettings& settings;
    CancellationToken token;
    // Declared before the units because they are constructed with a reference to it; members are
    // built in this order.
    std::minstd_rand random;
    LocalAdUnit interstitial, rewarded, rewardedInterstitial, banner, rectBanner;
    bool starting = false;
    bool initialized = false;
    bool pauseOnBackground = false;
    bool eventsOnMainThread = false;
};

}  // namespace engine
