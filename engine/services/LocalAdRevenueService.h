#pragma once
// The ad-revenue analytics service, run locally: revenue records and events go to the
// analytics store.

#include "engine/services/AdRevenueService.h"

namespace engine {

class AnalyticsStore;

class LocalAdRevenueService : public AdRevenueService {
  public:
    explicit LocalAdRevenueService(AnalyticsStore& store) : store(store) {}

    void ReportRevenue(const AdRevenueRecord& record) override;
    void ReportEvent(std::string_view name, std::string_view json) override;

  private:
    AnalyticsStore& store;
};

}  // namespace engine
