/*
 * Turns ad revenue and custom events into records of the analytics store under one service name.
 * ReportRevenue builds its JSON from the record's fields, while ReportEvent passes on the caller's
 * text once it has been checked to be JSON.
 */
#include "engine/services/LocalAdRevenueService.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsStore.h"

namespace engine {
namespace {
constexpr const char* kService = "ad_revenue";
}

void LocalAdRevenueService::ReportRevenue(const AdRevenueRecord& r) {
    // ordered_json keeps the keys in the order written here. A missing ad type becomes the text
    // "none", while a missing placement name stays null.
    nlohmann::ordered_json params{{"amount", r.amount},
                                  {"currency", r.currency},
                                  {"adType", r.adType ? Name(*r.adType) : "none"},
                                  {"adNetwork", r.adNetwork},
                                  {"adUnitId", r.adUnitId},
                                  {"adUnitName", r.adUnitName},
                                  {"adPlacementId", r.adPlacementId},
                                  {"adPlacementName", nullptr},
                                  {"precision", r.precision},
                                  {"payload", r.payload}};
    if (r.adPlacementName) params["adPlacementName"] = *r.adPlacementName;
    store.Record(kService, "revenue", params.dump());
}

void LocalAdRevenueService::ReportEvent(std::string_view name, std::string_view json) {
    // the service takes the text as it is; keep what a broken text would have sent, flagged
    if (!nlohmann::json::accept(json)) {
        Log::Warning("services", "The ad-revenue event '{}' carries text that is not JSON.", name);
        // The text {a:1} is stored as {"unparsed":"{a:1}"}, so the record itself is still valid
        // JSON.
        store.Record(kService, name, nlohmann::json{{"unparsed", json}}.dump());
        return;
    }
    store.Record(kService, name, json);
}

}  // namespace engine
