#pragma once
// A full-screen ad of the local second network: shown once as an AdOverlay, paying its format's
// revenue as the network's paid event (micro-units) when it opens. Made only as a shared_ptr:
// the overlay's callbacks hold it weakly, so an ad let go while on screen is simply not told.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/services/NetworkFullScreenAd.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

class AdOverlay;

class LocalNetworkAd : public NetworkFullScreenAd,
                       public std::enable_shared_from_this<LocalNetworkAd> {
  public:
    static constexpr const char* networkName = "Local Network";

    LocalNetworkAd(NetworkAdFormat format, const AdFormatSettings& settings,
                   const AdDisplaySettings& display);

    NetworkAdFormat Format() const override { return format; }
    bool CanShowAd() const override { return !shown && !destroyed; }
    void Show(std::function<void()> userEarnedReward) override;
    void Destroy() override;

  private:
    NetworkAdFormat format;
    const AdFormatSettings& settings;
    const AdDisplaySettings& display;
    Ref<AdOverlay> overlay;
    bool shown = false;
    bool destroyed = false;
};

}  // namespace engine
