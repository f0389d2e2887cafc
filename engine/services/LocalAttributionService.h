/*
 * Declares an attribution service whose reports end as records in an AnalyticsStore. It has no
 * start-up step, so reports may be made as soon as it is built.
 */
#pragma once
// The attribution service, run locally: impressions and revenue go to the analytics store.

#include "engine/services/AttributionService.h"

namespace engine {

class AnalyticsStore;

class LocalAttributionService : public AttributionService {
  public:
    explicit LocalAttributionService(AnalyticsStore& store) : store(store) {}

    void ReportAdImpression(std::string_view adPlatform, std::string_view adSource,
                            std::string_view adUnitName, std::string_view adFormat,
                            std::string_view adPlacement, std::string_view adRevenue,
                            std::string_view currency) override;
    void ReportMediationAdRevenue(std::string_view adUnitId, double revenue,
                                  std::string_view networkName, std::string_view adFormat,
                                  std::string_view adUnitIdentifier) override;
    void ReportSecondNetworkAdRevenue(const AdPaidValue& value) override;

  private:
    // Not owned: the store must outlive this service, since each report writes to it.
    AnalyticsStore& store;
};

}  // namespace engine
