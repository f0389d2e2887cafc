/*
 * Reports ad revenue and custom events through AppmetricaAnalytics and reads them back from the
 * harness's service store as JSON. The revenue tests cover how ad formats, placements, currencies
 * and amounts are translated for three ad sources. The others cover how a list of texts becomes
 * nested JSON and which event name it is stored under. Absent ads and empty lists must leave the
 * store untouched.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/services/Services.h"
#include "engine/testing/Harness.h"
#include "game/services/AppmetricaAnalytics.h"

namespace game {
namespace {

using Format = AppmetricaAnalytics::AdFormat;

class AdRevenue : public ::testing::Test {
  protected:
    // Takes the newest revenue record, so a test can report several times and check after each
    // report. With nothing stored it gives a null JSON value.
    nlohmann::json LastRecord() {
        const auto records = h.GetServices().Store().Find("ad_revenue", "revenue");
        return records.empty() ? nlohmann::json() : nlohmann::json::parse(records.back().params);
    }
    size_t Count(std::string_view name = {}) {
        return h.GetServices().Store().Find("ad_revenue", name).size();
    }
    engine::Harness h;
    // A fresh copy for each test. The reports take it by pointer, and a null pointer stands for an
    // absent ad.
    engine::MediationAdInfo info{.revenue = 0.0125,
                                 .networkName = "ApplovinMax",
                                 .adUnitIdentifier = "unit-7",
                                 .placement = "",
                                 .adFormat = "INTER"};
};

TEST_F(AdRevenue, ThePlacementNameGoesOnlyWithInterstitialsAndRewardedAds) {
    const struct {
        Format format;
        const char* placement;
        // A nullptr here becomes JSON null, meaning the record carries no placement name. Names
        // that do go out are in lower case, as in Level_End to level_end.
        nlohmann::json stored;
    } cases[] = {
        {Format::Banner, "Home_Banner", nullptr}, {Format::Interstitial, "Level_End", "level_end"},
        {Format::Rewarded, "Revive", "revive"},   {Format::RewardedInt, "Revive", nullptr},
        {Format::Interstitial, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        AppmetricaAnalytics::ReportRevenue_Applovin(&info, c.format, c.placement);
        const nlohmann::json r = LastRecord();
        EXPECT_EQ(r["adPlacementName"], c.stored);
        EXPECT_EQ(r["amount"], 0.0125);
        // The ad info has no currency field, yet the record still says USD.
        EXPECT_EQ(r["currency"], "USD");
        EXPECT_EQ(r["adNetwork"], "ApplovinMax");
        EXPECT_EQ(r["adUnitId"], "unit-7");
    }
}

TEST_F(AdRevenue, FormatsMapToTheServicesAdTypes) {
    using T = engine::AdRevenueType;
    // Written as plain integers so that values outside the named formats can be tried too: 42
    // falls back to Other. Formats 3 and 4 share one ad type.
    const std::pair<int, T> cases[] = {{0, T::Banner},   {1, T::Mrec},     {2, T::Interstitial},
                                       {3, T::Rewarded}, {4, T::Rewarded}, {5, T::Other},
                                       {6, T::Native},   {7, T::Other},    {42, T::Other}};
    for (const auto& [format, type] : cases) {
        SCOPED_TRACE(format);
        EXPECT_EQ(AppmetricaAnalytics::GetAdType(static_cast<Format>(format)), type);
    }
    AppmetricaAnalytics::ReportRevenue_Applovin(&info, Format::AppOpen);
    EXPECT_EQ(LastRecord()["adType"], "Other");
}

TEST_F(AdRevenue, TheOtherNetworksRecordsAndAbsentAdsSendNothing) {
    AppmetricaAnalytics::ReportRevenue_Applovin(nullptr, Format::Banner, "x");
    AppmetricaAnalytics::ReportRevenue_Admob(nullptr, Format::NativeAd, "unit", "x");
    EXPECT_EQ(Count(), 0u);

    // The amount is given in millionths of the currency unit: 2,500,000 / 1,000,000 = 2.5.
    const engine::AdPaidValue paid{.valueMicros = 2'500'000, .currencyCode = "USD", .precision = 0};
    AppmetricaAnalytics::ReportRevenue_Admob(&paid, Format::NativeAd, "native-unit", "Menu");
    nlohmann::json r = LastRecord();
    EXPECT_EQ(r["amount"], 2.5);
    EXPECT_EQ(r["adNetwork"], "Admob_Native");
    EXPECT_EQ(r["adUnitId"], "native-unit");
    EXPECT_EQ(r["adType"], "Native");
    // "Menu" was passed, but a native ad is not among the formats that carry a placement name.
    EXPECT_EQ(r["adPlacementName"], nullptr);

    AppmetricaAnalytics::ReportRevenue_GadsMe(0.4, "EUR", "billboard");
    r = LastRecord();
    EXPECT_EQ(r["currency"], "EUR");
    EXPECT_EQ(r["adType"], "Other");
    EXPECT_EQ(r["adNetwork"], "GadsMe");
}

// The last text is the innermost value and each text before it becomes a key around it, so {"a",
// "b"} gives {"a":"b"}. A single text has nothing to wrap it and stays a bare JSON string.
TEST_F(AdRevenue, ListsOfTextsNestIntoAJsonObject) {
    const struct {
        std::vector<std::string> items;
        const char* json;
    } cases[] = {
        {{"Interstitial", "Default", "ApplovinMax"},
         R"({"Interstitial":{"Default":"ApplovinMax"}})"},
        {{"x"}, R"("x")"},
        {{"a", "b"}, R"({"a":"b"})"},
        // quotes and backslashes in a name stay inside their string
        {{"Level \"7\"", "C:\\ads", "}"}, R"({"Level \"7\"":{"C:\\ads":"}"}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string json = AppmetricaAnalytics::GetJsonFromParams(c.items);
        EXPECT_EQ(json, c.json);
        // Parses the result as well, so a quote, backslash or brace inside a name cannot break the
        // structure unnoticed.
        EXPECT_TRUE(nlohmann::json::accept(json));
    }
}

TEST_F(AdRevenue, AnEmptyListSendsNothingAndAFullOneSendsItsEvent) {
    const std::vector<std::string> none;
    AppmetricaAnalytics::Report_Placement(none);
    AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::Extras, none);
    AppmetricaAnalytics::ReportProgressionCustomEvent(
        AppmetricaAnalytics::LevelStatusType::level_failed, none);
    EXPECT_EQ(Count(), 0u);

    const std::vector<std::string> data{"Interstitial", "Default", "ApplovinMax"};
    AppmetricaAnalytics::Report_Placement(data);
    AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::GameData, data);
    AppmetricaAnalytics::ReportProgressionCustomEvent(
        AppmetricaAnalytics::LevelStatusType::level_completed, data);
    // Looks up the whole category, without a name, and relies on the records coming back in the
    // order they were sent. The same list gives the same JSON in all three; the event name alone
    // differs.
    const auto events = h.GetServices().Store().Find("ad_revenue");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "Placements");
    EXPECT_EQ(events[1].name, "GameData");
    EXPECT_EQ(events[2].name, "level_completed");
    for (const auto& e : events)
        EXPECT_EQ(e.params, R"({"Interstitial":{"Default":"ApplovinMax"}})");
}

}  // namespace
}  // namespace game
