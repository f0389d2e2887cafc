#pragma once
// The ad-revenue analytics service: one revenue record per paid impression, and named events
// with a JSON parameter text.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The service's own ad types.
enum class AdRevenueType {
    Native = 0,
    Banner = 1,
    Rewarded = 2,
    Interstitial = 3,
    Mrec = 4,
    AppOpen = 5,
    Other = 6
};
std::string_view Name(AdRevenueType type);

struct AdRevenueRecord {
    double amount = 0;
    std::string currency;
    std::optional<AdRevenueType> adType;
    std::string adNetwork;
    std::string adUnitId;
    std::string adUnitName;
    std::string adPlacementId;
    std::optional<std::string> adPlacementName;
    std::string precision;
    std::map<std::string, std::string> payload;
};

class AdRevenueService {
  public:
    virtual ~AdRevenueService() = default;
    virtual void ReportRevenue(const AdRevenueRecord& record) = 0;
    /// `json` is the event's parameters as JSON text.
    virtual void ReportEvent(std::string_view name, std::string_view json) = 0;
};

}  // namespace engine
