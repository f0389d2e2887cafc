#pragma once
// Ad revenue and custom events for the ad-revenue analytics service: one revenue record per
// paid impression of either ad network (with the format mapped to the service's ad type), and
// placement, custom and progression events whose parameters are a list of texts nested into a
// JSON object: ("Interstitial", "Default", "ApplovinMax") is
// {"Interstitial":{"Default":"ApplovinMax"}}. Every text is escaped as a JSON string, so a
// quote or a backslash in a placement name cannot break the object. Main thread only.

#include <span>
#include <string>
#include <string_view>

#include "engine/services/AdPaidValue.h"
#include "engine/services/AdRevenueService.h"
#include "engine/services/MediationAdInfo.h"
#include "game/services/AnalyticsType.h"

namespace game {

class AppmetricaAnalytics {
  public:
    enum class AdFormat {
        Banner = 0,
        MREC = 1,
        Interstitial = 2,
        Rewarded = 3,
        RewardedInt = 4,
        AppOpen = 5,
        NativeAd = 6,
    };
    enum class LevelStatusType { level_started = 0, level_failed = 1, level_completed = 2 };

    /// Nothing when `adInfo` is null. The placement name, lower-cased, goes with interstitials
    /// and rewarded ads only, and only when not empty.
    static void ReportRevenue_Applovin(const engine::MediationAdInfo* adInfo, AdFormat format,
                                       std::string_view PlacementName = {});
    /// The second network's paid value (micro-units) as revenue of network "Admob_Native".
    static void ReportRevenue_Admob(const engine::AdPaidValue* admobAd, AdFormat format,
                                    std::string_view adUnit, std::string_view PlacementName = {});
    static void ReportRevenue_GadsMe(double revenue, std::string_view currency,
                                     std::string_view adUnitId);
    /// An event "Placements"; nothing for an empty list.
    static void Report_Placement(std::span<const std::string> data);
    /// An event named "Extras" or "GameData"; nothing for an empty list.
    static void ReportCustomEvent(AnalyticsType type, std::span<const std::string> data);
    /// An event named "level_started", "level_failed" or "level_completed"; nothing for an
    /// empty list.
    static void ReportProgressionCustomEvent(LevelStatusType LevetStatus,
                                             std::span<const std::string> data);

    /// The service's ad type for a format; values beyond NativeAd are Other.
    static engine::AdRevenueType GetAdType(AdFormat format);
    /// Interstitials and rewarded ads carry a placement name.
    static bool isValidPlacementName(AdFormat format);
    static bool IsNullOrEmpty(std::span<const std::string> data) { return data.empty(); }
    /// The nested JSON object of a non-empty list (see above).
    static std::string GetJsonFromParams(std::span<const std::string> data);

  private:
    static void Report(const engine::AdRevenueRecord& record);
};

}  // namespace game
