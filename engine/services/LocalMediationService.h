#pragma once
// The ad-mediation SDK, run locally: it starts after the settings' latency, takes the region from
// the settings, and shows its consent flow as a real panel in the window (ConsentFlowPanel). The
// consent it is told goes to the analytics store. Its ad formats fill as the settings say (a
// latency, a fill rate drawn from a seeded generator, failures), and a shown ad is a real
// overlay in the window (AdOverlay, AdBannerView) that pays the format's revenue per impression.
//
// Ad unit ids and the SDK key are settings: a call with a unit id the settings do not name fails
// like a misconfigured unit would, and no id is ever written to the log.

#include <memory>
#include <random>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/services/LocalAdUnit.h"
#include "engine/services/MediationService.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

class AdBannerView;
class AdOverlay;
class AnalyticsStore;

class LocalMediationService : public MediationService {
  public:
    /// What the advert credits as its source, and the network name its revenue reports.
    static constexpr const char* networkName = "Local Exchange";

    LocalMediationService(const ServiceSettings& settings, AnalyticsStore& store,
                          CancellationToken token);
    ~LocalMediationService() override;

    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void Initialize() override;
    bool IsInitialized() const override { return initialized; }
    bool IsInGdprRegion() const override;
    void ShowConsentFlow(std::function<void(const ConsentFlowResult&)> done) override;
    void SetHasUserConsent(bool consent) override;
    bool HasUserConsent() const override { return hasUserConsent; }

    void LoadAd(MediationAdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(MediationAdFormat format, const std::string& adUnitId) const override;
    void ShowAd(MediationAdFormat format, const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, MediationBannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void SetBannerWidth(const std::string& adUnitId, float width) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) override;
    void SetBannerExtraParameter(const std::string& adUnitId, std::string_view key,
                                 std::string_view value) override;
    bool IsTablet() const override { return settings.tablet; }
    float GetAdaptiveBannerHeight(float width) const override;
    void ShowMediationDebugger() override;

    /// The banner on screen, or nullptr before it loaded (for tests and pictures).
    AdBannerView* Banner() const;
    /// The full-screen ad on screen, or nullptr.
    AdOverlay* Showing() const;

  private:
    struct BannerState {
        std::string adUnitId;
        MediationBannerPosition position = MediationBannerPosition::TopLeft;
        bool created = false;
        bool wanted = false;  // asked to show
        bool adaptive = true;
        float width = 0;
        float height = 0;  // from the "height" parameter; 0: adaptive
        glm::vec4 background{1, 1, 1, 1};
        Ref<AdBannerView> view;
    };

    LocalAdUnit* Unit(MediationAdFormat format, const std::string& adUnitId);
    const LocalAdUnit* Unit(MediationAdFormat format, const std::string& adUnitId) const;
    MediationAdInfo Info(MediationAdFormat format, const std::string& adUnitId) const;
    void DisplayFailed(MediationAdFormat format, const std::string& adUnitId, std::string message);
    void BannerLoaded();
    void PlaceBanner();
    bool IsBanner(const std::string& adUnitId) const;

    const ServiceSettings& settings;
    AnalyticsStore& store;
    CancellationToken token;
    std::minstd_rand random;
    LocalAdUnit interstitial, rewarded, appOpen, banner;
    BannerState bannerState;
    Ref<AdOverlay> showing;
    std::string sdkKey;
    bool starting = false;
    bool initialized = false;
    bool hasUserConsent = false;
};

}  // namespace engine
