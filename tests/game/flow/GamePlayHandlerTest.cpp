/*
 * Plays runs in the gameplay scene and checks what the run's handler does from the countdown to
 * the stored score. Start stores the mode, builds the scene and steps one frame, after which the
 * handler and the traffic pool can be reached through the fixture. The tests then step simulated
 * time, often writing the handler's fields directly to skip a long ride, and read back fields,
 * events, preferences and texts. What a run reads while starting, such as the selected bike, must
 * be set before Start. The last test goes through the splash and menu scenes instead.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/bikes/BikeCatalog.h"
#include "content/scenes/GameplayScene.h"
#include "engine/backends/null/NullScreenService.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Text.h"
#include "game/core/GameModesManager.h"
#include "game/core/PrefsManager.h"
#include "game/core/ReferencesManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/modes/PolicePursuitModeController.h"
#include "game/rider/BikeController.h"
#include "game/rider/PlayerBikeProperties.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "game/traffic/Krel_TrafficPooling.h"
#include "tests/game/core/SentDesignEvents.h"

namespace game {
namespace {

// The gameplay scene; its traffic pool's difficulty interval may be shortened.
class Run : public ::testing::Test {
  protected:
    // Returns nothing because the ASSERT macros need a void function, so the results go into the
    // fixture's fields. The mode is stored before the scene loads, since the run picks its
    // controller from it. The lambdas capture by value because the harness keeps the builder after
    // Start has returned, and a restarted scene is built again.
    void Start(int mode, float poolInterval = 15.0f, bool traffic = true) {
        PrefsManager::currentMode(mode);
        h.RegisterScene(2, "gameplay", [poolInterval, traffic](engine::World& w) {
            content::GameplayScene::Build(
                w, [poolInterval, traffic](content::GameplaySceneParts& scene) {
                    // Set while the scene is being built, so the pool has the shortened interval
                    // from its first frame on.
                    scene.registry->trafficPoolingManager->waitToAlterDifficulty = poolInterval;
                    if (!traffic)
                        scene.registry->trafficPoolingManager->GetObject().SetActive(false);
                });
        });
        ASSERT_TRUE(h.LoadScene(2));
        h.StepFrames(1);
        handler = Krel_GamePlayHandler::Instance();
        ASSERT_NE(handler, nullptr);
        pool = handler->trafficPooling.Get();
    }
    // Goes through handler, so it can be used after Start and not before.
    BikeController& Bike() { return *handler->bikeController; }

    engine::Harness h;
    // Neither pointer owns its object. Both belong to the loaded scene and are fetched again by
    // each Start, which matters in tests that call it in a loop.
    Krel_GamePlayHandler* handler = nullptr;
    Krel_TrafficPooling* pool = nullptr;
};

// ---- start of the run ----

TEST_F(Run, TheRaceStartsFourSecondsOfGameTimeAfterTheFirstFrame) {
    int countdowns = 0, starts = 0;
    Krel_GamePlayHandler::OnCountDownStarted.Add(this, [&] { ++countdowns; });
    Krel_GamePlayHandler::OnRaceStarted.Add(this, [&] { ++starts; });
    Start(2);
    EXPECT_EQ(countdowns, 1);
    engine::Time::SetTimeScale(0.5f);
    h.StepSeconds(7.9);
    EXPECT_FALSE(handler->gameStarted);
    h.StepSeconds(0.2);
    EXPECT_TRUE(handler->gameStarted);
    EXPECT_EQ(starts, 1);
}

// The countdown adds up game time, and at scale 0 twenty real seconds add nothing to it.
TEST_F(Run, AtTimeScaleZeroTheRaceNeverStarts) {
    Start(2);
    engine::Time::SetTimeScale(0);
    h.StepSeconds(20);
    EXPECT_FALSE(handler->gameStarted);
}

TEST_F(Run, EachRunCountsOnceAndStartsRunning) {
    PrefsManager::numOfTimesUserHasPlayed(4);
    // A state left over from an earlier run. It is static and outlives a scene, so the new run has
    // to reset it.
    Krel_GamePlayHandler::gameState = GameState::Finished;
    Start(2);
    EXPECT_EQ(*Krel_GamePlayHandler::gameState, GameState::Running);
    EXPECT_EQ(PrefsManager::numOfTimesUserHasPlayed(), 5);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

// Adding one to the largest int would overflow, which is undefined behaviour, so the counter has
// to stop there.
TEST_F(Run, ARunCounterAtItsMaximumStaysThere) {
    PrefsManager::numOfTimesUserHasPlayed(std::numeric_limits<int>::max());
    Start(2);
    EXPECT_EQ(PrefsManager::numOfTimesUserHasPlayed(), std::numeric_limits<int>::max());
}

TEST_F(Run, TheRunAsksOnceForAScreenThatNeverSleeps) {
    EXPECT_TRUE(h.GetScreen().SleepTimeoutRequests().empty());
    Start(2);
    // Five more seconds would reveal a request repeated per frame: the list would then hold more
    // than the one entry.
    h.StepSeconds(5);
    const std::vector<engine::SleepTimeout> asked{engine::SleepTimeout::NeverSleep};
    EXPECT_EQ(h.GetScreen().SleepTimeoutRequests(), asked);
    EXPECT_EQ(engine::Screen::GetSleepTimeout(), engine::SleepTimeout::NeverSleep);
}

TEST_F(Run, TheSelectedBikeIsSpawnedAtTheSpawnPoint) {
    PrefsManager::selectedBike(2);
    Start(2);
    EXPECT_EQ(Bike().playerBikeProperties->playerBike.bikeIndex, 2);
    // One frame has already run, so the check is a bound with some room and not an exact position.
    EXPECT_LT(Bike().GetPosZ(), 0.2f);
    EXPECT_TRUE(handler->playerHandler);
    EXPECT_TRUE(handler->playerBikeProperties);
}

// A stale save must not stop the run: bike 0 rides, the log says why, the save is left alone.
TEST_F(Run, AStoredBikeOutsideTheListRidesBikeZero) {
    // The size of the list is the first index past its end, and -1 lies before its start, so both
    // edges are covered.
    for (int stored : {static_cast<int>(content::BikeCatalog::Bikes().size()), -1}) {
        SCOPED_TRACE(stored);
        // Created before Start, because the line is logged while the run is being set up.
        engine::LogCapture log;
        PrefsManager::selectedBike(stored);
        Start(2);
        const std::vector<std::string> lines = log.Texts("core");
        EXPECT_EQ(Bike().playerBikeProperties->playerBike.bikeIndex, 0);
        EXPECT_EQ(PrefsManager::selectedBike(), stored);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::to_string(stored)), std::string::npos) << lines[0];
    }
}

// An unknown mode such as 7 falls back to the endless controller but sends no start event. The
// career event ends in the stored level, here 3.
TEST_F(Run, TheModeSwitchesOnOneControllerAndNamesTheStartEvent) {
    const struct {
        int mode;
        const char* active;
        const char* event;
    } cases[] = {
        {0, "PolicePursuitMode", "GameStarted_Mode_PolicePursuit"},
        {1, "CareerMode", "GameStarted_Mode_Career_3"},
        {2, "EndlessMode", "GameStarted_Mode_Endless"},
        {7, "EndlessMode", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Made anew for each row and before Start, so it catches the event sent at the start and
        // holds nothing from the row before.
        SentDesignEvents design;
        std::vector<std::string>& events = design.sent;
        PrefsManager::currentFakeCareerLevel(3);
        Start(c.mode);
        h.StepFrames(1);
        auto* modes = ReferencesManager::Instance()->gameModesManager.Get();
        ASSERT_NE(modes, nullptr);
        // Looks at all three controllers, so a second one left switched on fails as surely as the
        // right one left off.
        for (auto* slot : {&modes->policePursuitModeController, &modes->careerModeController,
                           &modes->endlessModeController})
            EXPECT_EQ((*slot)->ActiveSelf(), (*slot)->Name() == c.active) << (*slot)->Name();
        if (c.event)
            EXPECT_EQ(events, std::vector<std::string>{c.event});
        else
            EXPECT_TRUE(events.empty());
    }
}

// ---- every frame ----

TEST_F(Run, TheTextsShowDistanceAndSpeed) {
    Start(2);
    Bike().SetSpeedForTest(87.4f / 3.6f);  // still above 86.5 km/h after a frame of coasting
    handler->distanceCovered = 1.2540f;
    // Just under the 0.1 s refresh interval, so the next frame passes it and rewrites the texts.
    // The three frames further down stay within the new interval, and the 12 km does not show yet.
    handler->uiUpdateTimer = 0.099f;
    h.StepFrames(1);
    EXPECT_EQ(handler->distanceCoveredText->GetText(), "1.25 KM");
    EXPECT_EQ(handler->digitalSpeedText->GetText(), "87KMH");
    handler->distanceCovered = 12.0f;
    h.StepFrames(3);
    EXPECT_EQ(handler->distanceCoveredText->GetText(), "1.25 KM") << "refreshed every 0.1 s only";
}

// Traffic is off so that no collision can disturb the ride. The bike's position is in metres and
// the covered distance in kilometres, so the tolerance of 0.002 is two metres.
TEST_F(Run, DistanceGrowsWithTheBikesSpeed) {
    Start(2, 15.0f, false);
    h.PressKey(engine::Key::Up);  // full throttle: the speed changes all the time
    const float before = handler->distanceCovered;
    const float startZ = Bike().GetPosZ();
    h.StepSeconds(10);
    const float ridden = Bike().GetPosZ() - startZ;  // m
    EXPECT_GT(ridden, 150.0f);
    EXPECT_NEAR(handler->distanceCovered - before, ridden / 1000, 0.002f);
}

// ---- difficulty ----

TEST_F(Run, EveryHalfKilometreRaisesTheTrafficDifficultyFaster) {
    Start(2);
    h.StepFrames(1);  // the endless controller, switched on at the start, scales the pool first
    const float gap0 = pool->trafficGapDifficulty, spike0 = pool->spikeChanceAtMax;
    const struct {
        float km;
        int milestones;
        float poolGap, poolSpike;  // added to the pool so far
    } steps[] = {
        {0.49f, 0, 0, 0},
        {0.5f, 1, 0.03f, 0.015f},
        {1.49f, 2, 0.09f, 0.045f},
        {1.5f, 3, 0.18f, 0.09f},  // this step alone adds 0.09 and 0.045
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.km);
        handler->distanceCovered = s.km;
        h.StepFrames(1);
        EXPECT_EQ(handler->milestonesPassed, s.milestones);
        EXPECT_NEAR(pool->trafficGapDifficulty - gap0, s.poolGap, 1e-5f);
        EXPECT_NEAR(pool->spikeChanceAtMax - spike0, s.poolSpike, 1e-5f);
    }
}

TEST_F(Run, PolicePursuitNeverChangesTheDifficulty) {
    Start(0);
    h.StepFrames(1);  // the pursuit's controller sets its own starting difficulty
    const float gap0 = pool->trafficGapDifficulty;
    // In the endless mode 25 km would be fifty milestones.
    handler->distanceCovered = 25;
    h.StepFrames(2);
    EXPECT_EQ(pool->trafficGapDifficulty, gap0);
    EXPECT_EQ(handler->milestonesPassed, 0);
}

// At 0.9 km one milestone has been passed. At 2.1 km four are due, but the pool is in its lowered
// interval, so the other three wait and are taken in one frame afterwards. The handler's steps
// then stand at those of the fourth milestone: 4 * 0.03 = 0.12 and 4 * 0.015 = 0.06.
TEST_F(Run, MilestonesHeldByALoweredIntervalApplyTogether) {
    Start(2, 1.0f);  // the pool lowers its difficulty from 1 s to 2 s of game time
    handler->distanceCovered = 0.9f;
    h.StepFrames(1);
    EXPECT_EQ(handler->milestonesPassed, 1);
    h.StepUntil([] { return Krel_TrafficPooling::IsLoweredDifficultyInterval(); });
    handler->distanceCovered = 2.1f;
    h.StepFrames(5);
    EXPECT_EQ(handler->milestonesPassed, 1) << "held while the interval is lowered";
    h.StepUntil([] { return !Krel_TrafficPooling::IsLoweredDifficultyInterval(); });
    h.StepFrames(1);
    EXPECT_EQ(handler->milestonesPassed, 4);
    EXPECT_EQ(handler->newMilestones, 3);
    EXPECT_NEAR(handler->trafficGapDifficulty, 0.12f, 1e-5f);
    EXPECT_NEAR(handler->spikeChanceAtMax, 0.06f, 1e-5f);
}

// ---- end of the run ----

TEST_F(Run, TheScoreIsStoredTruncatedByTrafficTypeAfterOneRealSecond) {
    const struct {
        TrafficType traffic;
        const char* key;
        const char* other;
    } cases[] = {{TrafficType::TwoWay, "bestScoreTwoWay", "bestScoreOneWay"},
                 {TrafficType::OneWay, "bestScoreOneWay", "bestScoreTwoWay"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The second row's other key is the one the first row wrote, so without this the last
        // check of the loop would find it.
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt(c.key, 99999);  // a higher earlier score is overwritten
        Start(2);
        handler->trafficModeType = c.traffic;
        handler->playerHandler->score = 1234.9f;
        int deaths = 0;
        Krel_GamePlayHandler::OnPlayerDied.Add(
            this, [&](Krel_PlayerHandler&, const std::array<int, 4>&) { ++deaths; });
        // Set by hand to save waiting for the countdown; the crash must clear it again.
        handler->gameStarted = true;
        handler->CrashedPlayer(*handler->playerHandler, {1, 2, 3, 4});
        // The listener refers to deaths, which ends with this pass of the loop, so it must be gone
        // before the next crash is announced.
        Krel_GamePlayHandler::OnPlayerDied.Remove(this);
        EXPECT_EQ(deaths, 1);
        EXPECT_FALSE(handler->gameStarted);
        engine::Time::SetTimeScale(0);  // real time: the store still comes
        h.StepSeconds(0.9);
        EXPECT_EQ(engine::Prefs::GetInt(c.key), 99999);
        h.StepSeconds(0.2);
        EXPECT_EQ(engine::Prefs::GetInt(c.key), 1234);
        EXPECT_FALSE(engine::Prefs::HasKey(c.other));
    }
}

TEST_F(Run, PausedTogglesAndAnnounces) {
    Start(2);
    std::vector<std::string> seen;
    Krel_GamePlayHandler::OnPaused.Add(this, [&] { seen.push_back("paused"); });
    Krel_GamePlayHandler::OnResumed.Add(this, [&] { seen.push_back("resumed"); });
    handler->Paused();
    EXPECT_TRUE(handler->paused);
    // Pausing here flips the flag and tells the listeners; the handler itself leaves the time
    // scale at 1.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    handler->Paused();
    EXPECT_FALSE(handler->paused);
    EXPECT_EQ(seen, (std::vector<std::string>{"paused", "resumed"}));
}

// Covers the static functions through which other code asks about the run without holding the
// handler. Night and cloudy both count as dark, day does not.
TEST_F(Run, TrafficSeesTheRunsStateAndWeather) {
    Start(2);
    EXPECT_EQ(Krel_GamePlayHandler::CurrentTrafficType(), handler->trafficModeType);
    EXPECT_EQ(Krel_GamePlayHandler::CurrentRunMode(), ModeEnum::endless);
    EXPECT_FALSE(Krel_GamePlayHandler::IsGameStarted());
    EXPECT_EQ(Krel_GamePlayHandler::Rider(), handler->playerGameobject.Get());
    EXPECT_EQ(Krel_GamePlayHandler::RiderBike(), &Bike());
    for (Weather w : {Weather::night, Weather::day, Weather::cloudy}) {
        handler->SetWeather(w);
        EXPECT_EQ(Krel_GamePlayHandler::IsDarkWeather(), w != Weather::day);
    }
    h.StepSeconds(4.1);
    EXPECT_TRUE(Krel_GamePlayHandler::IsGameStarted());
}

TEST_F(Run, AReloadedSceneRegistersItsOwnRegistry) {
    Start(2);
    ASSERT_NE(ReferencesManager::Instance(), nullptr);
    // by id: the new registry may well be made where the old one was
    const uint64_t first = ReferencesManager::Instance()->InstanceId();
    handler->RestartGame();
    // The restart needs frames to take effect. After that the fixture's handler belongs to the old
    // scene, so the checks below go through Instance.
    h.StepFrames(2);
    ReferencesManager* second = ReferencesManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->InstanceId(), first);
    EXPECT_NE(Krel_GamePlayHandler::Instance(), nullptr);
    EXPECT_TRUE(Krel_GamePlayHandler::Instance()->bikeController);
}

// ---- the splash and menu move on to a run: police pursuits for a new player ----

// Scenes 0 (through its privacy panel) and 1 (the menu) into a run, after this many earlier runs:
// start on the main menu, and on the mode selection when it opens.
void RideFromScene(engine::Harness& h, int scene, int earlierRuns) {
    PrefsManager::numOfTimesUserHasPlayed(earlierRuns);
    ASSERT_TRUE(h.LoadScene(scene));
    if (scene == 0) {
        ASSERT_TRUE(
            h.StepUntil([&] { return h.FindObject("PolicyAcceptButton") != nullptr; }, 600));
        ASSERT_TRUE(h.ClickButton("PolicyAcceptButton"));
    }
    ASSERT_TRUE(h.StepUntil([&] { return h.FindObject("StartButton") != nullptr; }, 600));
    ASSERT_TRUE(h.ClickButton("StartButton"));
    if (earlierRuns >= 3) {
        ASSERT_TRUE(h.StepUntil([&] { return h.FindObject("ModeStartButton") != nullptr; }, 120));
        ASSERT_TRUE(h.ClickButton("ModeStartButton"));
    }
    ASSERT_TRUE(h.StepUntil([&] { return h.GetWorld().Scenes().ActiveSceneIndex() == 2; }, 600));
}

// Rows with two and three earlier runs sit on either side of the limit. Below it the ride is a
// police pursuit, mode 0, whatever was stored; from three on the stored mode is kept.
TEST(Scenes, SplashAndMenuMoveOnToPoliceRunsForANewPlayerAndTheChosenModeAfter) {
    const struct {
        int scene;
        int earlierRuns;
        int stored;  // the mode chosen on an earlier visit
        int mode;
    } cases[] = {{0, 0, 2, 0}, {0, 3, 2, 2}, {1, 2, 1, 0}, {1, 3, 2, 2}, {1, 8, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " after " << c.earlierRuns);
        // Unlike the fixture, this registers the game's own scenes, because the path from one to
        // the next is what is being tested.
        engine::Harness h({.registerScenes = content::RegisterScenes});
        PrefsManager::currentMode(c.stored);
        RideFromScene(h, c.scene, c.earlierRuns);
        // The forced pursuit is written to the preferences too, in place of the mode chosen
        // earlier.
        EXPECT_EQ(PrefsManager::currentMode(), c.mode);
        if (c.scene == 0) {
            EXPECT_TRUE(PrefsManager::GetIfBikeIsUnlocked(0));
            EXPECT_EQ(PrefsManager::music(), 1);
        }
        h.StepFrames(2);
        EXPECT_NE(h.Find<BikeController>(), nullptr);
        EXPECT_EQ(PolicePursuitModeController::Instance() != nullptr, c.mode == 0);
    }
}

}  // namespace
}  // namespace game
