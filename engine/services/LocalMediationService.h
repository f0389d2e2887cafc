#pragma once
// The ad-mediation SDK's start-up and consent flow, run locally: it starts after the settings'
// latency, takes the region from the settings, and shows its consent flow as a real panel in
// the window (ConsentFlowPanel). The consent it is told goes to the analytics store.

#include "engine/core/Task.h"
#include "engine/services/MediationService.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

class AnalyticsStore;

class LocalMediationService : public MediationService {
  public:
    LocalMediationService(const ServiceSettings& settings, AnalyticsStore& store,
                          CancellationToken token);

    void Initialize() override;
    bool IsInitialized() const override { return initialized; }
    bool IsInGdprRegion() const override;
    void ShowConsentFlow(std::function<void(const ConsentFlowResult&)> done) override;
    void SetHasUserConsent(bool consent) override;
    bool HasUserConsent() const override { return hasUserConsent; }

  private:
    const ServiceSettings& settings;
    AnalyticsStore& store;
    CancellationToken token;
    bool starting = false;
    bool initialized = false;
    bool hasUserConsent = false;
};

}  // namespace engine
