/*
 * Turns ad payments and game events into records for the ad-revenue service. The three revenue
 * methods fill the same record type from differently shaped sources and end in Report; the event
 * methods drop empty lists, choose an event name and send the texts as nested JSON from
 * GetJsonFromParams. That JSON is built in one shared static string, so calls must not overlap
 * across threads.
 */
#include "game/services/AppmetricaAnalytics.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/services/Services.h"

namespace game {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, and a plain char holding a non-ASCII byte can be negative.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// One builder for every payload, cleared each time: no allocation once it has grown.
std::string& SharedBuilder() {
    static std::string stringBuilder;
    return stringBuilder;
}

}  // namespace

engine::AdRevenueType AppmetricaAnalytics::GetAdType(AdFormat format) {
    using T = engine::AdRevenueType;
    switch (format) {
        case AdFormat::Banner:
            return T::Banner;
        case AdFormat::MREC:
            return T::Mrec;
        case AdFormat::Interstitial:
            return T::Interstitial;
        case AdFormat::Rewarded:
            return T::Rewarded;
        case AdFormat::RewardedInt:
            return T::Rewarded;
        case AdFormat::AppOpen:
            return T::Other;
        case AdFormat::NativeAd:
            return T::Native;
    }
    // Reached only by a value cast from outside the enum; every named format returns above.
    return T::Other;
}

bool AppmetricaAnalytics::isValidPlacementName(AdFormat format) {
    // RewardedInt is not in this test, although GetAdType maps it to Rewarded, so its placement
    // name stays out of the record.
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded;
}

void AppmetricaAnalytics::Report(const engine::AdRevenueRecord& record) {
    engine::Services::Current().AdRevenue().ReportRevenue(record);
}

void AppmetricaAnalytics::ReportRevenue_Applovin(const engine::MediationAdInfo* adInfo,
                                                 AdFormat format, std::string_view PlacementName) {
    if (!adInfo) return;
    engine::AdRevenueRecord record;
    record.amount = adInfo->revenue;
    record.currency = "USD";
    record.adType = GetAdType(format);
    record.adNetwork = adInfo->networkName;
    record.adUnitId = adInfo->adUnitIdentifier;
    if (!PlacementName.empty() && isValidPlacementName(format))
        record.adPlacementName = Lower(PlacementName);
    Report(record);
}

void AppmetricaAnalytics::ReportRevenue_Admob(const engine::AdPaidValue* admobAd, AdFormat format,
                                              std::string_view adUnit,
                                              std::string_view PlacementName) {
    if (!admobAd) return;
    engine::AdRevenueRecord record;
    // Micro-units to whole units: 2,500 micros become 0.0025. The division is in double, so
    // amounts below one unit keep their fraction.
    record.amount = static_cast<double>(admobAd->valueMicros) / 1'000'000.0;
    record.currency = "USD";
    record.adType = GetAdType(format);
    record.adNetwork = "Admob_Native";
    record.adUnitId = std::string(adUnit);
    if (!PlacementName.empty() && isValidPlacementName(format))
        record.adPlacementName = Lower(PlacementName);
    Report(record);
}

void AppmetricaAnalytics::ReportRevenue_GadsMe(double revenue, std::string_view currency,
                                               std::string_view adUnitId) {
    engine::AdRevenueRecord record;
    record.amount = revenue;
    // The currency comes from the caller here, while the other two revenue methods record USD.
    record.currency = std::string(currency);
    record.adType = engine::AdRevenueType::Other;
    record.adNetwork = "GadsMe";
    record.adUnitId = std::string(adUnitId);
    Report(record);
}

void AppmetricaAnalytics::Report_Placement(std::span<const std::string> data) {
    if (IsNullOrEmpty(data)) return;
    engine::Services::Current().AdRevenue().ReportEvent("Placements", GetJsonFromParams(data));
}

void AppmetricaAnalytics::ReportCustomEvent(AnalyticsType type, std::span<const std::string> data) {
    if (IsNullOrEmpty(data)) return;
    const char* name = type == AnalyticsType::Extras ? "Extras" : "GameData";
    engine::Services::Current().AdRevenue().ReportEvent(name, GetJsonFromParams(data));
}

void AppmetricaAnalytics::ReportProgressionCustomEvent(LevelStatusType LevetStatus,
                                                       std::span<const std::string> data) {
    if (IsNullOrEmpty(data)) return;
    static constexpr const char* names[] = {"level_started", "level_failed", "level_completed"};
    const auto index = static_cast<size_t>(LevetStatus);
    // A negative status wraps to a huge size_t, so this one comparison rejects values on both
    // sides of the table.
    if (index >= std::size(names)) return;
    engine::Services::Current().AdRevenue().ReportEvent(names[index], GetJsonFromParams(data));
}

std::string AppmetricaAnalytics::GetJsonFromParams(std::span<const std::string> data) {
    std::string& builder = SharedBuilder();
    builder.clear();
    if (data.empty()) return builder;
    // a JSON string of the text: quoted, with quotes, backslashes and controls escaped, and
    // bytes that are not UTF-8 replaced rather than thrown over
    const auto quoted = [](const std::string& item) {
        return nlohmann::json(item).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // Each item but the last opens an object and becomes its key. For a, b, c the loop writes
    // {"a":{"b": and the last item then adds "c" before two braces close it. A single item skips
    // the loop and comes out as a bare quoted string.
    for (size_t i = 0; i + 1 < data.size(); ++i) {
        builder += '{';
        builder += quoted(data[i]);
        builder += ':';
    }
    builder += quoted(data.back());
    builder.append(data.size() - 1, '}');
    // Returned by value, so the caller's text survives the next clear of the shared builder.
    return builder;
}

}  // namespace game
