#pragma once
// The attribution service, through its reporting wrapper: the three reports the ads code makes.

#include <string_view>

#include "engine/services/AdPaidValue.h"

namespace engine {

class AttributionService {
  public:
    virtual ~AttributionService() = default;
    /// One event (its token is a setting) with the callback parameters "adjust_event_name" =
    /// "ad_impression" and the seven values under their names, in this order.
    virtual void ReportAdImpression(std::string_view adPlatform, std::string_view adSource,
                                    std::string_view adUnitName, std::string_view adFormat,
                                    std::string_view adPlacement, std::string_view adRevenue,
                                    std::string_view currency) = 0;
    /// An ad-revenue record of source "applovin_max_sdk" in "USD".
    virtual void ReportMediationAdRevenue(std::string_view adUnitId, double revenue,
                                          std::string_view networkName, std::string_view adFormat,
                                          std::string_view adUnitIdentifier) = 0;
    /// An ad-revenue record of source "admob_sdk": the micro-units over 1,000,000, in "USD".
    virtual void ReportSecondNetworkAdRevenue(const AdPaidValue& value) = 0;
};

}  // namespace engine
