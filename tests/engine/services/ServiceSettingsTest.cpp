/*
 * Checks how service settings are built from a base file and JSON overlays, and how a remote value
 * converts to the type asked for. Load() takes a list of source name and JSON text pairs and
 * returns either settings or nothing plus an error text. The tests load the base with no overlays
 * first and compare against it, so they need not repeat the file's values. The error cases and the
 * value conversions are tables, where each row is a rule.
 */
#include <gtest/gtest.h>

#include "engine/services/RemoteValue.h"
#include "engine/services/ServiceSettings.h"

namespace engine {
namespace {

TEST(ServiceSettings, TheFileLoadsAndAnOverlayChangesOnlyWhatItNames) {
    std::string error;
    const auto base = ServiceSettings::Load({}, error);
    ASSERT_TRUE(base) << error;
    EXPECT_EQ(base->fetchOutcome, FetchOutcome::Success);
    EXPECT_EQ(base->network, NetworkSource::Machine);
    // Both overlays take effect together: the first sets the network, the second the fetch outcome
    // and the region. The first string of each pair is the name that errors quote.
    const auto changed = ServiceSettings::Load(
        {{"first", R"({"network": "online"})"},
         {"second",
          R"({"remoteConfig": {"outcome": "throttled"}, "mediation": {"gdprRegion": true}})"}},
        error);
    ASSERT_TRUE(changed) << error;
    EXPECT_EQ(changed->network, NetworkSource::Online);
    EXPECT_EQ(changed->fetchOutcome, FetchOutcome::Throttled);
    EXPECT_TRUE(changed->gdprRegion);
    // Fields no overlay mentions must equal the base, which proves the overlay did not reset them
    // to built-in defaults.
    EXPECT_EQ(changed->fetchLatencyMs, base->fetchLatencyMs);
    EXPECT_EQ(changed->mediationSdkKey, base->mediationSdkKey);
}

// The revenue is read as the double it is written as: a float would report its rounding.
TEST(ServiceSettings, AdFormatsOverlayFieldByFieldAndKeepRevenueExact) {
    std::string error;
    const auto base = ServiceSettings::Load({}, error);
    ASSERT_TRUE(base) << error;
    EXPECT_FALSE(base->mediationRewarded.adUnitId.empty());
    const auto changed = ServiceSettings::Load(
        {{"test", R"({"mediation": {"rewarded": {"fillRate": 0.25, "loadFailures": 3},
                                     "tablet": true},
                      "secondNetwork": {"interstitial": {"revenue": 0.0042, "displayFails": true}},
                      "adDisplay": {"closeAfterSeconds": 2}})"}},
        error);
    ASSERT_TRUE(changed) << error;
    EXPECT_EQ(changed->mediationRewarded.fillRate, 0.25);
    EXPECT_EQ(changed->mediationRewarded.loadFailures, 3);
    // The overlay names two fields inside "rewarded"; the others in that same object keep their
    // base values, so objects are merged and not replaced.
    EXPECT_EQ(changed->mediationRewarded.adUnitId, base->mediationRewarded.adUnitId);
    EXPECT_EQ(changed->mediationRewarded.latencyMs, base->mediationRewarded.latencyMs);
    EXPECT_TRUE(changed->tablet);
    EXPECT_EQ(changed->secondInterstitial.revenue, 0.0042);
    EXPECT_TRUE(changed->secondInterstitial.displayFails);
    // The whole number 2 in the JSON is accepted for a field held as a float.
    EXPECT_EQ(changed->adDisplay.closeAfterSeconds, 2.0f);
    EXPECT_EQ(changed->adDisplay.rewardedSeconds, base->adDisplay.rewardedSeconds);
}

TEST(ServiceSettings, BadOverlaysAreErrorsNamingTheSourceAndTheField) {
    // The rows cover unknown names, wrong types, values out of range and broken JSON. A message
    // starts with the source name and then the dotted path of the field, so a nested mistake can
    // be found.
    const struct {
        const char* overlay;
        const char* message;
    } cases[] = {
        {R"({"network": "wifi"})", "my.json: network: expected one of machine, online, offline"},
        {R"({"remoteConfig": {"outcome": "late"}})",
         "my.json: remoteConfig.outcome: expected one of"},
        {R"({"remoteConfig": {"latencyMs": -5}})",
         "my.json: remoteConfig.latencyMs: expected a latency"},
        {R"({"mediation": {"gdpr": true}})", "my.json: mediation.gdpr: not a setting"},
        {R"({"analytics": {"dependencyStatus": 9}})", "my.json: analytics.dependencyStatus"},
        {R"({"fill": 1})", "my.json: fill: not a setting"},
        {R"({"mediation": {"gdprRegion": "yes"}})", "my.json: mediation.gdprRegion: expected"},
        {R"({"network": )", "my.json: not valid JSON"},
        {R"({"mediation": {"rewarded": {"fillRate": 1.5}}})",
         "my.json: mediation.rewarded.fillRate: expected a share from 0 to 1"},
        {R"({"secondNetwork": {"interstitial": {"latencyMs": -1}}})",
         "my.json: secondNetwork.interstitial.latencyMs: expected a latency"},
        {R"({"mediation": {"banner": {"adUnit": "x"}}})",
         "my.json: mediation.banner.adUnit: not a setting"},
        {R"({"mediation": {"appOpen": {"loadFailures": -2}}})",
         "my.json: mediation.appOpen.loadFailures: expected a count"},
        {R"({"secondNetwork": {"rewarded": {"revenue": "free"}}})",
         "my.json: secondNetwork.rewarded.revenue: expected USD"},
        {R"({"adDisplay": {"rewardedSeconds": -3}})",
         "my.json: adDisplay.rewardedSeconds: expected seconds"},
        {R"({"mediation": {"screenDpi": 5000}})",
         "my.json: mediation.screenDpi: expected a density"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlay);
        std::string error;
        EXPECT_FALSE(ServiceSettings::Load({{"my.json", c.overlay}}, error));
        // rfind from position 0 matches only at the start, so the error must begin with the
        // expected text but may go on after it. This lets rows give just the front of a message.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(RemoteValue, ReadsAsTheTypeAskedForOrNotAtAll) {
    // An empty optional means the value cannot be read as that type. The integer 1 reads as 1 and
    // as true, but 30 is no boolean. 12.0 is whole and gives 12, while 2.5 is refused and not
    // rounded. Text is parsed: "45" gives 45 and "false" gives false. A boolean does not turn into
    // a number.
    const struct {
        RemoteValue::Data data;
        std::optional<int64_t> asLong;
        std::optional<bool> asBool;
    } cases[] = {
        {int64_t{30}, 30, std::nullopt},
        {int64_t{1}, 1, true},
        {12.0, 12, std::nullopt},
        {2.5, std::nullopt, std::nullopt},
        {true, std::nullopt, true},
        {std::string("45"), 45, std::nullopt},
        {std::string("false"), std::nullopt, false},
        {std::string("soon"), std::nullopt, std::nullopt},
        {std::monostate{}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const RemoteValue v(c.data);
        // The rows have no names, so the value's JSON form marks a failing one.
        SCOPED_TRACE(v.ToJson());
        EXPECT_EQ(v.LongValue(), c.asLong);
        EXPECT_EQ(v.BooleanValue(), c.asBool);
    }
}

}  // namespace
}  // namespace engine
