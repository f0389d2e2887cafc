/*
 * Turns each attribution report into one JSON record for the analytics store, all under one
 * service name. Impressions are stored as "event" and both kinds of revenue as "ad_revenue", where
 * the source field tells the two networks apart. Nothing is kept between calls.
 */
#include "engine/services/LocalAttributionService.h"

#include <nlohmann/json.hpp>

#include "engine/services/AnalyticsStore.h"

namespace engine {
namespace {
constexpr const char* kService = "attribution";
}

void LocalAttributionService::ReportAdImpression(
    std::string_view adPlatform, std::string_view adSource, std::string_view adUnitName,
    std::string_view adFormat, std::string_view adPlacement, std::string_view adRevenue,
    std::string_view currency) {
    // The revenue arrives as text here and is stored as text, while the two revenue reports below
    // store a number.
    const nlohmann::ordered_json params{{"adjust_event_name", "ad_impression"},
                                        {"ad_platform", adPlatform},
                                        {"ad_source", adSource},
                                        {"ad_unit_name", adUnitName},
                                        {"ad_format", adFormat},
                                        {"ad_placement", adPlacement},
                                        {"ad_revenue", adRevenue},
                                        {"currency", currency}};
    store.Record(kService, "event", params.dump());
}

void LocalAttributionService::ReportMediationAdRevenue(std::string_view adUnitId, double revenue,
                                                       std::string_view networkName,
                                                       std::string_view adFormat,
                                                       std::string_view adUnitIdentifier) {
    // The two ids are easy to swap: adUnitId goes to adRevenueUnit and adUnitIdentifier to
    // adRevenuePlacement. The amount is labelled USD without any conversion.
    const nlohmann::ordered_json params{{"source", "applovin_max_sdk"},
                                        {"revenue", revenue},
                                        {"currency", "USD"},
                                        {"adRevenueNetwork", networkName},
                                        {"adRevenueUnit", adUnitId},
                                        {"adRevenuePlacement", adUnitIdentifier},
                                        {"adFormat", adFormat}};
    store.Record(kService, "ad_revenue", params.dump());
}

void LocalAttributionService::ReportSecondNetworkAdRevenue(const AdPaidValue& value) {
    // A micro is a millionth of the currency unit, so 2,500,000 becomes 2.5. The division is done
    // in double, so 1,500 micros give 0.0015 and not 0.
    const nlohmann::ordered_json params{{"source", "admob_sdk"},
                                        {"revenue", static_cast<double>(value.valueMicros) / 1e6},
                                        {"currency", "USD"}};
    store.Record(kService, "ad_revenue", params.dump());
}

}  // namespace engine
