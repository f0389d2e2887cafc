#pragma once
// A banner of the second ad network: made at a size and a position, loaded, shown and hidden.

#include <string>

#include "engine/core/Event.h"
#include "engine/services/AdPaidValue.h"

namespace engine {

enum class NetworkAdSize { AnchoredAdaptive, MediumRectangle };
enum class NetworkAdPosition { Top, BottomLeft };

class NetworkBannerView {
  public:
    virtual ~NetworkBannerView() = default;
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual bool Showing() const = 0;

    Event<> OnBannerAdLoaded;
    Event<const std::string&> OnBannerAdLoadFailed;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<const AdPaidValue&> OnAdPaid;
};

}  // namespace engine
