/*
 * Drives the CheckInternet watch with a network that can be switched on and off, and observes its
 * panel, the time scale and the design events it sends. Once started, the watch checks again at
 * intervals while online; a failed check shows the panel, stops time and ends the watch until
 * Retry is called. The remote switch and the removal of ads can keep it from starting at all.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/GameConstants.h"
#include "game/core/PrefsManager.h"
#include "game/services/CheckInternet.h"
#include "tests/game/services/ServicesFixture.h"

namespace game {
namespace {

class Connectivity : public ServicesFixture {
  protected:
    // Builds the services with the given network and fetch outcome. Calling it again within a test
    // replaces both the world and the watch pointer.
    void Start(engine::NetworkSource network,
               engine::FetchOutcome outcome = engine::FetchOutcome::Success) {
        engine::ServiceSettings s = Settings();
        s.network = network;
        s.fetchOutcome = outcome;
        Make(s);
        content::SurvivingServices::Build(h->GetWorld());
        watch = CheckInternet::Instance();
        ASSERT_NE(watch, nullptr);
    }
    void SetNetwork(engine::NetworkSource network) { Services().Network().SetSource(network); }
    bool PanelShown() const { return watch->PanelToShow->ActiveInHierarchy(); }
    int Count(std::string_view designEvent) const {
        const auto events = DesignEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), designEvent));
    }
    // The panel's changes in the order they were raised, so a test can check the sequence and not
    // just the final state.
    std::vector<std::string> PanelStates() const {
        std::vector<std::string> out;
        for (const RaisedEvent& e : Raised("connectivity_panel"))
            out.push_back(e.fields.at("state"));
        return out;
    }
    CheckInternet* watch = nullptr;
};

TEST_F(Connectivity, OfflineFreezesTimeBehindThePanelUntilARetryFindsTheNetwork) {
    Start(engine::NetworkSource::Offline);
    ASSERT_TRUE(h->StepUntil([&] { return PanelShown(); }, 600));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(watch->IsNetConnected());
    EXPECT_FALSE(watch->Running);
    EXPECT_EQ(Count("Internet_Not_Connected"), 1);
    EXPECT_EQ(Count("Internet_Connected_OnStart"), 0);
    // Twice the ten seconds between checks while online, so a watch that was still running would
    // have sent a second event.
    h->StepSeconds(20);  // nothing checks again by itself
    EXPECT_EQ(Count("Internet_Not_Connected"), 1);

    SetNetwork(engine::NetworkSource::Online);
    ASSERT_TRUE(h->ClickButton("RetryButton"));
    // Time scale is 0 when the retry starts and the check still completes, so its wait must not
    // depend on scaled time.
    h->StepSeconds(0.2);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(watch->IsNetConnected());
    EXPECT_EQ(Count("Internet_Connected_OnRetry"), 1);
    EXPECT_EQ(PanelStates(), (std::vector<std::string>{"shown", "hidden"}));
}

TEST_F(Connectivity, WithTheRemoteSwitchOffNoCheckEverRuns) {
    Start(engine::NetworkSource::Offline, engine::FetchOutcome::Failed);
    // The failed fetch writes no new value, so this stored 0 is what decides.
    PrefsManager::lastNetPanelFetchedValue(0);
    h->StepSeconds(30);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(watch->Running);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Count("Internet_Not_Connected"), 0);
}

TEST_F(Connectivity, WithAdsRemovedTheWatchDoesNotStart) {
    Start(engine::NetworkSource::Offline);
    PrefsManager::removeAds(1);
    h->StepSeconds(30);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(watch->Running);
}

TEST_F(Connectivity, TwoRetriesWhileACheckWaitsStartOneCheck) {
    Start(engine::NetworkSource::Offline);
    ASSERT_TRUE(h->StepUntil([&] { return PanelShown(); }, 600));
    watch->Retry();
    watch->Retry();
    h->StepSeconds(1);
    // The second Retry arrives while the first one's check is still waiting and adds nothing; a
    // check of its own would make this 3.
    EXPECT_EQ(Count("Internet_Not_Connected"), 2);  // the first check, and one retry's
}

TEST_F(Connectivity, GoingOfflineWhilePausedKeepsTimeStillWhenTheNetworkIsBack) {
    // The unpaused pass comes last, which leaves the static isGamePaused false afterwards.
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused);
        Start(engine::NetworkSource::Online);
        GameConstants::isGamePaused = paused;
        h->StepSeconds(3);  // online: the first check has passed
        EXPECT_TRUE(watch->Running);
        SetNetwork(engine::NetworkSource::Offline);
        // 900 frames are 15 s at 60 a second, enough to cover one full ten-second interval.
        ASSERT_TRUE(h->StepUntil([&] { return PanelShown(); }, 900));
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

        SetNetwork(engine::NetworkSource::Online);
        watch->Retry();
        h->StepSeconds(0.5);
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(engine::Time::TimeScale(), paused ? 0.0f : 1.0f);
    }
}

TEST_F(Connectivity, WhileOnlineTheCheckComesEveryTenSeconds) {
    // started by the remote values (0.3 s) and again 4 s on: checks at 2.3 s, 6 s, 16 s
    Start(engine::NetworkSource::Online);
    h->StepSeconds(7);
    EXPECT_EQ(Count("Internet_Connected_OnStart"), 1);
    SetNetwork(engine::NetworkSource::Offline);
    // This reaches 15.5 s, with the network gone since 7 s. Had the first start kept its own
    // rhythm, its check at 12.3 s would have shown the panel, so the later start must have
    // replaced it.
    h->StepSeconds(8.5);
    EXPECT_FALSE(PanelShown());
    h->StepSeconds(1);
    EXPECT_TRUE(PanelShown());
}

}  // namespace
}  // namespace game
