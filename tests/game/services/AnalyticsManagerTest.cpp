/*
 * Follows design and ad events from AnalyticsManager to the stores of two services, one of which
 * accepts them once FirebaseCall has finished its dependency check. The fixture delays that check
 * so that events can be sent on both sides of it. Results are read from the stored records and
 * from the events raised along the way.
 */
#include <gtest/gtest.h>

#include "game/services/AnalyticsManager.h"
#include "game/services/FirebaseCall.h"
#include "tests/game/services/ServicesFixture.h"

namespace game {
namespace {

using Names = std::vector<std::string>;

class Analytics : public ServicesFixture {
  protected:
    void SetUp() override {
        engine::ServiceSettings s = Settings();
        // The delay opens a window of 0.2 s, about 12 frames, in which the manager exists but
        // firebaseInitialized is still false.
        s.dependencyLatencyMs = 200;
        Make(s);
        content::SurvivingServices::Build(h->GetWorld());
        manager = AnalyticsManager::Instance();
        firebase = FirebaseCall::Instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(firebase, nullptr);
    }
    AnalyticsManager* manager = nullptr;
    FirebaseCall* firebase = nullptr;
};

TEST_F(Analytics, ADesignEventBeforeTheAnalyticsServiceIsUpReachesOnlyTheGameAnalyticsService) {
    manager->Send_DesignEvent_FB_GA("Early");
    ASSERT_FALSE(firebase->firebaseInitialized);
    ASSERT_TRUE(h->StepUntil([&] { return firebase->firebaseInitialized; }, 120));
    manager->Send_DesignEvent_FB_GA("Later");

    // the watch's start-of-life event comes between the two
    EXPECT_EQ(Stored("game_analytics"), (Names{"Early", "Internet_Connected_OnStart", "Later"}));
    // The early event was dropped for this service, not queued: it is still absent after
    // initialization.
    EXPECT_EQ(Stored("analytics", "Early"), Names{});
    EXPECT_EQ(Stored("analytics", "Later"), Names{"Later"});
    EXPECT_EQ(DesignEvents(), (Names{"Early", "Internet_Connected_OnStart", "Later"}));
}

TEST_F(Analytics, AFailedDependencyCheckKeepsTheAnalyticsServiceOffForTheRun) {
    engine::ServiceSettings s = Settings();
    s.dependencyStatus = 3;
    // Builds a second set of services with the failing status. The members manager and firebase
    // were filled by SetUp from the first set, so this test asks Instance() again.
    Make(s);
    content::SurvivingServices::Build(h->GetWorld());
    h->StepSeconds(2);
    AnalyticsManager::Instance()->Send_DesignEvent_FB_GA("Dropped");
    EXPECT_FALSE(FirebaseCall::Instance()->firebaseInitialized);
    EXPECT_EQ(FirebaseCall::Instance()->dependencyStatus,
              engine::DependencyStatus::UnavailableMissing);
    EXPECT_EQ(Stored("analytics"), Names{});
    EXPECT_EQ(Stored("game_analytics", "Dropped"), Names{"Dropped"});
    // With the dependency check failed, the remote values are not fetched either.
    EXPECT_TRUE(Raised("remote_fetch").empty());
    ASSERT_EQ(Raised("analytics_unavailable").size(), 1u);
    EXPECT_EQ(Raised("analytics_unavailable")[0].fields.at("status"), "UnavailableMissing");
}

TEST_F(Analytics, AFailedInterstitialSaysWhetherTheDeviceHadANetwork) {
    const struct {
        engine::NetworkSource network;
        const char* last;
    } cases[] = {
        {engine::NetworkSource::Online, "No_Interstitial_Avaliable_Internet"},
        {engine::NetworkSource::Offline, "No_Interstitial_Avaliable_No_Internet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        // Clears the raised events so that DesignEvents() holds just this case's pair. The store
        // is not cleared, which is why two ad events are found after the loop.
        raised.clear();
        Services().Network().SetSource(c.network);
        manager->Send_InterstitialFailEvent();
        EXPECT_EQ(DesignEvents(), (Names{"Max_Interstitial_Failed", c.last}));
    }
    const auto ads = Services().Store().Find("game_analytics", "ad_event");
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0].params, R"({"action":"FailedShow","adType":"Interstitial","sdkName":"Max",)"
                             R"("placement":"Interstitial_Failed"})");
}

TEST_F(Analytics, TheFirstFrontMadeStaysTheInstanceAndSurvivesSceneChanges) {
    // Adding another component must not take over the instance, and loading a scene must not
    // destroy the first one.
    auto& second = h->GetWorld().CreateObject("Another").AddComponent<AnalyticsManager>();
    EXPECT_EQ(AnalyticsManager::Instance(), manager);
    EXPECT_NE(&second, manager);
    ASSERT_TRUE(h->LoadScene(1));
    EXPECT_EQ(AnalyticsManager::Instance(), manager);
    EXPECT_EQ(FirebaseCall::Instance(), firebase);
}

}  // namespace
}  // namespace game
