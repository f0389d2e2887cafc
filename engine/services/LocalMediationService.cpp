#include "engine/services/LocalMediationService.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/services/AnalyticsStore.h"
#include "engine/services/ConsentFlowPanel.h"
#include "engine/services/ServiceLatency.h"

namespace engine {
namespace {
constexpr const char* kService = "mediation";
}

LocalMediationService::LocalMediationService(const ServiceSettings& s, AnalyticsStore& st,
                                             CancellationToken t)
    : settings(s), store(st), token(t) {}

void LocalMediationService::Initialize() {
    if (starting) return;
    starting = true;
    ServiceLatency::After(settings.mediationLatencyMs, token, [this] {
        initialized = true;
        store.Record(kService, "sdk_initialized",
                     nlohmann::json{{"gdprRegion", settings.gdprRegion}}.dump());
        OnSdkInitialized().Raise();
    });
}

bool LocalMediationService::IsInGdprRegion() const {
    return initialized && settings.gdprRegion;
}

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

}  // namespace engine
