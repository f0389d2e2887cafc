#pragma once
// The ad-mediation SDK: its start-up and consent management (whether the player is in a region
// where consent must be asked, the consent flow itself, the consent passed on to the ad
// networks), and its ad formats: interstitial, rewarded and app-open ads loaded, checked and
// shown by ad unit, and a banner made, sized, shown and hidden. Each format reports through its
// own set of events, all raised on the main thread.

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/services/MediationAdInfo.h"

namespace engine {

/// How a consent flow ended. A flow that could not be shown ends with an error; otherwise the
/// player's answer.
struct ConsentFlowResult {
    std::string error;  ///< empty when the flow ran
    bool consented = false;
    bool Ok() const { return error.empty(); }
};

enum class MediationAdFormat { Interstitial, Rewarded, AppOpen, Banner };

/// Where the banner is made.
enum class MediationBannerPosition { TopLeft, TopCenter, BottomLeft, BottomCenter };

struct MediationErrorInfo {
    int code = 0;
    std::string message;
};

/// The callbacks of one ad format, each with the ad unit id first.
struct MediationAdEvents {
    Event<const std::string&, const MediationAdInfo&> OnAdLoadedEvent;
    Event<const std::string&, const MediationErrorInfo&> OnAdLoadFailedEvent;
    Event<const std::string&, const MediationErrorInfo&, const MediationAdInfo&>
        OnAdDisplayFailedEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdHiddenEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdRevenuePaidEvent;
    /// Rewarded ads only: the ad ran long enough to earn its reward.
    Event<const std::string&, const MediationAdInfo&> OnAdReceivedRewardEvent;
};

class MediationService {
  public:
    virtual ~MediationService() = default;
    /// The SDK key: a setting, never logged.
    virtual void SetSdkKey(const std::string& key) = 0;
    /// Starts the SDK once; later calls do nothing. OnSdkInitialized is raised when it is ready.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    /// The SDK configuration places the player where the consent flow is due (after start-up).
    virtual bool IsInGdprRegion() const = 0;
    /// Shows the consent flow for an existing user; `done` gets how it ended.
    virtual void ShowConsentFlow(std::function<void(const ConsentFlowResult&)> done) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual bool HasUserConsent() const = 0;

    // ---- full-screen formats: interstitial, rewarded, app-open ----

    /// Loads one ad of the unit; OnAdLoadedEvent or OnAdLoadFailedEvent answers. A unit that
    /// already has an ad ready or a load under way ignores the call.
    virtual void LoadAd(MediationAdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(MediationAdFormat format, const std::string& adUnitId) const = 0;
    /// Puts the ready ad on screen (OnAdRevenuePaidEvent when it shows, OnAdHiddenEvent when it
    /// closes) or reports OnAdDisplayFailedEvent.
    virtual void ShowAd(MediationAdFormat format, const std::string& adUnitId) = 0;

    // ---- the banner ----

    virtual void CreateBanner(const std::string& adUnitId, MediationBannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    /// Width in pixels; the banner keeps its height.
    virtual void SetBannerWidth(const std::string& adUnitId, float width) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, std::string_view key,
                                         std::string_view value) = 0;
    /// Whether the SDK judges this device a tablet.
    virtual bool IsTablet() const = 0;
    /// The adaptive banner's height in pixels for a banner `width` pixels wide.
    virtual float GetAdaptiveBannerHeight(float width) const = 0;
    /// Opens the SDK's debugging screen.
    virtual void ShowMediationDebugger() = 0;

    /// Raised on the main thread once the SDK has started.
    Event<>& OnSdkInitialized() { return sdkInitialized; }
    MediationAdEvents& Events(MediationAdFormat format) { return events[static_cast<int>(format)]; }

  private:
    Event<> sdkInitialized;
    MediationAdEvents events[4];
};

}  // namespace engine
