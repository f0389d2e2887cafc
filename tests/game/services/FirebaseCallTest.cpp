#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/testing/LogCapture.h"
#include "game/core/PrefsManager.h"
#include "game/services/FirebaseCall.h"
#include "tests/game/services/ServicesFixture.h"

namespace game {
namespace {

// Records what FirebaseCall asks of the ads side. The optional tells a threshold that was not set
// apart from one set to 0, a value some cases expect.
struct AdsSide : FirebaseAdsLink {
    void SetAdShowTimerThreshold(long seconds) override { threshold = seconds; }
    void InitializeBannerAds() override { ++banners; }
    std::optional<long> threshold;
    int banners = 0;
};

class RemoteValues : public ServicesFixture {
  protected:
    void Start(engine::FetchOutcome outcome) {
        engine::ServiceSettings s = Settings();
        s.fetchOutcome = outcome;
        Make(s);
        content::SurvivingServices::Build(h->GetWorld());
        // Has to follow Build, which would otherwise put its own ads manager back on the link.
        FirebaseCall::SetAdsLink(&ads);  // in place of the ads manager the services made
    }
    bool Fetched() const { return !Raised("remote_fetch").empty(); }
    /// Serves `json` as the remote values from now on.
    void Serve(const std::string& json) {
        // The process id in the name keeps test processes running at the same time from
        // overwriting each other's file.
        const auto dir = std::filesystem::temp_directory_path() /
                         ("lanesplit-remote-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the directory is put to use.
        std::ofstream(dir / "remote_config.json") << json;
        engine::Resources::SetDirectory(dir);
        served = dir;
    }
    void TearDown() override {
        // The link points at a member of this fixture, so it is cleared before that member is
        // destroyed. The resource directory is likewise reset before its files are removed.
        FirebaseCall::SetAdsLink(nullptr);
        engine::Resources::SetDirectory({});
        if (!served.empty()) std::filesystem::remove_all(served);
    }
    AdsSide ads;
    std::filesystem::path served;
};

TEST_F(RemoteValues, TheRemoteAdTimerReplacesPacingOnlyAfterASuccessfulFetchAndActivation) {
    Start(engine::FetchOutcome::Success);
    // Stops on the frame that reports the fetch, so the checks below see the moment between
    // fetching and activation.
    ASSERT_TRUE(h->StepUntil([&] { return Fetched(); }, 120));
    EXPECT_FALSE(ads.threshold);  // fetched, not yet active
    EXPECT_FALSE(engine::Prefs::HasKey("netPanelFetched"));
    int listened = 0;
    FirebaseCall::onRemoteValuedFetched.Add(this, [&] { ++listened; });
    h->StepFrames(2);
    // The listener captures a local variable by reference, so it must be gone before the test
    // returns.
    FirebaseCall::onRemoteValuedFetched.Remove(this);
    EXPECT_EQ(ads.threshold, 30L);  // resources/remote_config.json
    EXPECT_EQ(ads.banners, 0);
    EXPECT_TRUE(*FirebaseCall::isCheckInternet);
    EXPECT_EQ(PrefsManager::lastNetPanelFetchedValue(), 1);
    EXPECT_EQ(listened, 1);
    ASSERT_EQ(Raised("remote_values").size(), 1u);
    EXPECT_EQ(Raised("remote_values")[0].fields.at("AdTimer"), "30");
    EXPECT_EQ(Raised("remote_fetch")[0].fields.at("outcome"), "success");
}

TEST_F(RemoteValues, AFetchWithoutValuesStartsBannersAndLeavesPacing) {
    const struct {
        engine::FetchOutcome outcome;
        const char* name;
    } cases[] = {
        {engine::FetchOutcome::Throttled, "throttled"},
        {engine::FetchOutcome::Failed, "failed"},
        {engine::FetchOutcome::Pending, "pending"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ads = {};
        Start(c.outcome);
        h->StepSeconds(2);
        // One call per outcome: the ads side is reset at the top of the loop, so calls do not add
        // up across cases.
        EXPECT_EQ(ads.banners, 1);
        EXPECT_FALSE(ads.threshold);
        EXPECT_TRUE(*FirebaseCall::isCheckInternet);
        EXPECT_FALSE(engine::Prefs::HasKey("netPanelFetched"));
        ASSERT_EQ(Raised("remote_fetch").size(), 1u);
        EXPECT_EQ(Raised("remote_fetch")[0].fields.at("outcome"), c.name);
        EXPECT_TRUE(Raised("remote_values").empty());
    }
}

TEST_F(RemoteValues, ServedValuesAreCheckedAndANegativeAdTimerIsTakenAsZero) {
    const struct {
        const char* served;
        long threshold;
        int check;
        bool logged;
    } cases[] = {
        {R"({"AdTimer": 45, "CheckInternet": false})", 45, 0, false},
        {R"({"AdTimer": -20, "CheckInternet": true})", 0, 1, false},
        {R"({"AdTimer": "soon", "CheckInternet": "maybe"})", 0, 0, true},
        {R"({"CheckInternet": true})", 0, 1, false},  // the in-app default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.served);
        ads = {};
        Start(engine::FetchOutcome::Success);
        // Comes after Start but before any time is stepped, so the fetch reads this case's file.
        Serve(c.served);
        engine::LogCapture log;
        h->StepSeconds(1);
        EXPECT_EQ(ads.threshold, c.threshold);
        EXPECT_EQ(PrefsManager::lastNetPanelFetchedValue(), c.check);
        const auto errors = log.Texts("services", engine::LogLevel::Error);
        EXPECT_EQ(!errors.empty(), c.logged);
        if (c.logged) {
            // Both fields are unusable in that case; the first error logged is the one about the
            // ad timer.
            EXPECT_NE(errors[0].find("\"AdTimer\""), std::string::npos) << errors[0];
        }
    }
}

TEST_F(RemoteValues, AMalformedServerFileFailsTheFetchWithItsFieldNamed) {
    Start(engine::FetchOutcome::Success);
    // An array fails the whole fetch, so banners start and no threshold is set. A text such as
    // "soon" in the test above gets through the fetch and is rejected later, when the value is
    // read as a number.
    Serve(R"({"AdTimer": [1, 2]})");
    engine::LogCapture log;
    h->StepSeconds(1);
    EXPECT_EQ(ads.banners, 1);
    EXPECT_FALSE(ads.threshold);
    EXPECT_EQ(Raised("remote_fetch")[0].fields.at("outcome"), "failed");
    const auto errors = log.Texts("services", engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("remote_config.json: AdTimer"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace game
