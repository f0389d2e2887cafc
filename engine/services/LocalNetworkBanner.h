#pragma once
// A banner of the local second network: an AdBannerView at its size and position, filled after
// the format's latency, paying its revenue each time it comes on screen.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/services/LocalAdUnit.h"
#include "engine/services/NetworkBannerView.h"

namespace engine {

class AdBannerView;

class LocalNetworkBanner : public NetworkBannerView,
                           public std::enable_shared_from_this<LocalNetworkBanner> {
  public:
    /// `unit` nullptr: a unit that is not this app's, whose loads fail.
    LocalNetworkBanner(LocalAdUnit* unit, NetworkAdSize size, NetworkAdPosition position);

    void LoadAd() override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    bool Showing() const override;

  private:
    void Loaded();

    LocalAdUnit* unit;
    NetworkAdSize size;
    NetworkAdPosition position;
    Ref<AdBannerView> view;
    bool visible = true;  // a new banner view shows as soon as it has loaded
};

}  // namespace engine
