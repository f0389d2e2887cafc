#pragma once
// The ad-mediation SDK's start-up and its consent management: whether the player is in a
// region where consent must be asked, the consent flow itself, and the consent the SDK passes
// on to the ad networks. (The ad formats themselves belong to the ads manager's side.)

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

/// How a consent flow ended. A flow that could not be shown ends with an error; otherwise the
/// player's answer.
struct ConsentFlowResult {
    std::string error;  ///< empty when the flow ran
    bool consented = false;
    bool Ok() const { return error.empty(); }
};

class MediationService {
  public:
    virtual ~MediationService() = default;
    /// Starts the SDK once; later calls do nothing. OnSdkInitialized is raised when it is ready.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    /// The SDK configuration places the player where the consent flow is due (after start-up).
    virtual bool IsInGdprRegion() const = 0;
    /// Shows the consent flow for an existing user; `done` gets how it ended.
    virtual void ShowConsentFlow(std::function<void(const ConsentFlowResult&)> done) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual bool HasUserConsent() const = 0;

    /// Raised on the main thread once the SDK has started.
    Event<>& OnSdkInitialized() { return sdkInitialized; }

  private:
    Event<> sdkInitialized;
};

}  // namespace engine
