/*
 * Drives an endless run through the whole gameplay scene and checks its score, its revive offer
 * and its results. Cases on the fixture call Start() first, because it fills in `controller` and
 * `bike`; the table cases build a harness for each row instead, so that a row loads a scene of its
 * own. Time is moved on by stepping frames, and the offer cases put their checks on a time line
 * counted from the crash: open at once, in view after one second, over after ten. Near-miss points
 * and the rewarded ad's type are static, so cases can set them without a controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/ads/Data_Quen.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/GameModesManager.h"
#include "game/core/Pell_Loading.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/modes/Krel_UIDynamicScoreDisplayer.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "game/traffic/Krel_TrafficPooling.h"
#include "tests/game/modes/EndlessRunFixture.h"

namespace game {
namespace {

using content::GameClip;
using Events = std::vector<std::string>;

// Adds the two moves that the score and offer cases repeat. Both need Start() to have run, since
// they go through `controller` and `bike`. PlaceBike() works on a bike halted with StopGame(); a
// bike still riding would move on during the frame and blur the metres.
class EndlessMode : public EndlessRunFixture {
  protected:
    /// Places the stopped bike `metres` ahead of where the run started.
    void PlaceBike(float metres) {
        // Only z changes, so the bike keeps its lane and height. Measuring from `startZ` makes the
        // metres passed in the same metres that the score counts, and the frame afterwards lets
        // the controller count them.
        glm::vec3 p = bike->GetPosition();
        p.z = controller->startZ + metres;
        bike->GetTransform().SetPosition(p);
        h.StepFrames(1);
    }
    // The crash reaches the controller inside bike->Crash() itself. The frame after it runs the
    // first update with the offer open, so times counted from this call's return are one frame
    // late.
    void Crash() {
        bike->Crash();
        h.StepFrames(1);
    }
};

// ---- activation ----

TEST(EndlessModeRuns, TheControllerRunsForModeTwoAndEveryUnknownModeOnly) {
    // Modes 0 and 1 have controllers of their own. 7 and -1 stand for values that no mode uses,
    // one above and one below the known range, and both must fall back to the endless run.
    const struct {
        int mode;
        bool endless;
    } cases[] = {{0, false}, {1, false}, {2, true}, {7, true}, {-1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        engine::Harness fresh{{.registerScenes = content::RegisterScenes}};
        PrefsManager::currentMode(c.mode);
        ASSERT_TRUE(fresh.LoadScene(2));
        fresh.StepFrames(2);
        EXPECT_EQ(fresh.Find<EndlessModeController>() != nullptr, c.endless);
        EXPECT_EQ(fresh.FindObject("endlessGameplayCanvas") != nullptr, c.endless);
        BikeController* bike = fresh.Find<BikeController>();
        ASSERT_NE(bike, nullptr);
        bike->Crash();
        // In modes 0 and 1 there is no endless controller, so the null test comes first and the
        // expression is false, as the row expects. No frame runs after the crash, which shows that
        // the offer opens within the call.
        const EndlessModeController* endless = fresh.Find<EndlessModeController>();
        EXPECT_EQ(endless && endless->IsOfferOpen(), c.endless) << "a crash reaches it";
    }
}

// The factor is 1.025 plus the whole tens of the level: 9 gives 1.025, 10 gives 2.025 and 25 gives
// 3.025. At level 25 the gap would be 0.4 * 3.025 = 1.21 and is capped at 1, while the spike
// chance, 0.3 * 3.025 = 0.9075, stays below the cap.
TEST(EndlessModeRuns, TrafficGetsDenserByOneStepPerTenCareerLevels) {
    const struct {
        int fakeLevel;
        float factor;
    } cases[] = {{0, 1.025f}, {9, 1.025f}, {10, 2.025f}, {25, 3.025f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fakeLevel);
        const StartDifficulty started = StartDifficulty::Of(2, c.fakeLevel);
        EXPECT_FLOAT_EQ(started.gap, std::min(0.4f * c.factor, 1.0f));
        EXPECT_FLOAT_EQ(started.spike, std::min(0.3f * c.factor, 1.0f));
    }
}

// ---- score and the stored best ----

TEST_F(EndlessMode, TheScoreIsWholeMetresAheadPlusNearMissPointsAndTheBestIsStoredAtOnce) {
    // The best must be stored before Start(), so that the run begins with 40 to beat.
    PrefsManager::endlessHighScore(40);
    Start();
    ASSERT_NE(controller, nullptr);
    bike->StopGame();  // the bike stays where it is put
    EXPECT_EQ(Label("highscoreText"), "0");
    // The rows run in order on one scene and build on each other. The 10 bonus points stay for the
    // last row, so 2 m gives 2 + 10 = 12. A position behind the start counts as 0, not as -25, and
    // 30.9 m is cut to 30.
    const struct {
        const char* what;
        float metres;
        int bonus;  // added before this row
        int score;
        int storedBest;
    } rows[] = {
        {"behind the start", -25.0f, 0, 0, 40},
        {"short of the best", 30.9f, 0, 30, 40},
        {"past the best", 45.2f, 0, 45, 45},
        {"a near miss on top", 45.2f, 10, 55, 55},
        {"riding back keeps the best", 2.0f, 0, 12, 55},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The points go in before PlaceBike(), whose frame then counts metres and bonus together.
        if (r.bonus) EndlessModeController::AddBonusScore(r.bonus);
        PlaceBike(r.metres);
        EXPECT_EQ(controller->currentScore, r.score);
        EXPECT_EQ(Label("highscoreText"), std::to_string(r.score));
        // Reads the raw preference key, so the check covers what was really stored and under which
        // key. The best follows the score up in the same frame, 45 and then 55, and does not
        // follow it down.
        EXPECT_EQ(engine::Prefs::GetInt("endlessHighscore"), r.storedBest);
    }
}

TEST_F(EndlessMode, APopupOnlyShowsItsPointsAndNeverRaisesTheStoredBestByItself) {
    PrefsManager::endlessHighScore(1000);
    Start();
    bike->StopGame();
    // what a 150-point near miss does: the bonus for the endless controller, then the popup
    EndlessModeController::AddBonusScore(150);
    // The popup gets the same 150 points that were just added as a bonus. If it fed the score as
    // well, the run would stand at 300 instead of 150.
    Krel_UIDynamicScoreDisplayer::Instance()->DisplayScore(150.0f, 0.0f);
    h.StepFrames(1);
    EXPECT_EQ(controller->currentScore, 150);
    EXPECT_EQ(engine::Prefs::GetInt("endlessHighscore"), 1000);
}

TEST_F(EndlessMode, TheStartClearsTheNearMissPointsOfAnEarlierRun) {
    // The bonus is static and needs no scene, so it can be added before a controller exists.
    // Without the reset at the start, these 70 points would count in the new run's score.
    EndlessModeController::AddBonusScore(70);
    Start();
    EXPECT_EQ(*EndlessModeController::bonusScore, 0);
}

// ---- the revive offer ----

TEST_F(EndlessMode, TheOfferCountsDownInRealTimeEvenAtTimeScaleZeroThenTheRunEnds) {
    Start();
    Crash();
    // The scale is set after Crash(), once the offer is open. From here game time stands still, so
    // a countdown tied to it would stay on its first digit.
    engine::Time::SetTimeScale(0);
    EXPECT_TRUE(Shown("timeoutCanvas"));
    EXPECT_TRUE(controller->IsOfferOpen());
    ExpectOfferCountsDownInRealTime("levelCompleteCanvas");
    EXPECT_FALSE(controller->IsOfferOpen());
    // This event marks the end of the run, not the crash: a run that is revived does not send it
    // for the crash it survived.
    EXPECT_EQ(designEvents, Events{"Endless_Level_Crashed"});
    EXPECT_EQ(Interstitials(), 1);
}

// The player sees the crash for a second before the offer comes into view; the offer's own
// rules (open from the crash, 10 s of real time) do not move.
TEST_F(EndlessMode, TheOfferComesIntoViewASecondAfterTheCrashAndStillEndsTenSecondsAfterIt) {
    struct Sighting {
        double t;
        double delay;
    };
    std::vector<Sighting> shown;
    // The handler writes to a local list, so it is taken off again at the end of the case under
    // the same key, `this`. It reads the delay as the first field of the event, by position.
    GameEvents::Raised().Add(this, [&shown](std::string_view name, GameEvents::Fields fields) {
        if (name == "offer_shown")
            shown.push_back({engine::Time::RealTime(), std::get<double>(fields[0].value)});
    });
    Start();
    // Taken before Crash(), because that call already steps a frame and would shift the time line.
    const double crashedAt = engine::Time::RealTime();
    Crash();
    const engine::SceneObject* offer = h.FindObject("timeoutCanvas");
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->ActiveInHierarchy()) << "the offer is open from the crash";
    EXPECT_TRUE(controller->IsOfferOpen());
    // The panel is active but scaled to nothing, which lets the countdown run and the offer count
    // as open while the player still sees the crash.
    EXPECT_EQ(offer->GetTransform().LocalScale().x, 0.0f) << "but not yet in view";
    h.StepSeconds(0.9);
    EXPECT_EQ(offer->GetTransform().LocalScale().x, 0.0f);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Label("timeoutCounterText"), "9");
    // Now about 1.5 s after the crash, past the end of the growth at 1.35 s and inside the second
    // in which the digit is 8. Had the count begun when the panel appeared, it would still read 9.
    h.StepSeconds(0.6);
    EXPECT_NEAR(offer->GetTransform().LocalScale().x, 1.0f, 1e-3f) << "in view after 1.35 s";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].delay, 1.0);
    // The event is raised on a frame, so its time may be off by a frame or two; 0.04 s is a little
    // over two frames of 1/60 s.
    EXPECT_NEAR(shown[0].t - crashedAt, 1.0, 0.04);
    EXPECT_EQ(Label("timeoutCounterText"), "8") << "the count runs from the crash";
    h.StepSeconds(8.4);  // 9.9 s after the crash
    EXPECT_TRUE(controller->IsOfferOpen());
    h.StepSeconds(0.2);
    EXPECT_FALSE(controller->IsOfferOpen());
    EXPECT_TRUE(Shown("levelCompleteCanvas"));
    GameEvents::Raised().Remove(this);
}

// The side ray can come free, scoring a near miss, in the same physics step whose contact then
// crashes the bike, before the mode has counted that frame's score: the offer and the results
// report the same score, near miss and all, and the stored best has it.
TEST_F(EndlessMode, ANearMissScoredInTheCrashsOwnStepIsInTheOffersScore) {
    // Collects the score from both events in the order they are raised, so one comparison checks
    // the values, the order and that each came once.
    std::vector<std::pair<std::string, double>> scores;
    GameEvents::Raised().Add(this, [&scores](std::string_view name, GameEvents::Fields fields) {
        if (name != "revive_offer" && name != "results") return;
        for (const EventField& f : fields)
            if (f.key == "score") scores.emplace_back(name, std::get<double>(f.value));
    });
    PrefsManager::endlessHighScore(0);
    Start();
    bike->StopGame();
    // The frame in here brings the counted score to 30. The 100 points added next are not yet
    // counted when the crash comes, so a score left over from the last frame would be reported as
    // 30, not 130.
    PlaceBike(30.4f);
    EndlessModeController::AddBonusScore(100);
    bike->Crash();  // no frame between the near miss and the crash
    h.StepFrames(1);
    ASSERT_TRUE(h.ClickButton("timeoutNoButton"));
    h.StepFrames(1);
    GameEvents::Raised().Remove(this);
    using Reported = std::vector<std::pair<std::string, double>>;
    EXPECT_EQ(scores, (Reported{{"revive_offer", 130}, {"results", 130}}));
    EXPECT_EQ(engine::Prefs::GetInt("endlessHighscore"), 130);
}

TEST_F(EndlessMode, YesWithoutDiamondsToastsTakesNothingAndTheCountdownStillEndsTheRun) {
    PrefsManager::numOfDiamonds(0);
    Start();
    Crash();
    h.StepSeconds(3);
    ASSERT_TRUE(h.ClickButton("timeoutYesButton"));
    ASSERT_NE(engine::Toast::Instance(), nullptr);
    EXPECT_EQ(engine::Toast::Instance()->Message(), "Not Enough Diamonds!");
    EXPECT_EQ(PrefsManager::numOfDiamonds(), 0);
    EXPECT_TRUE(Shown("timeoutCanvas"));
    EXPECT_TRUE(bike->GetIfCrashed());
    // With the 3 s before the click this makes 9.5 s, still inside the offer. The next step
    // reaches 10.5 s, so a click that restarted or stopped the countdown would fail one of the two
    // checks.
    h.StepSeconds(6.5);
    EXPECT_FALSE(Shown("levelCompleteCanvas")) << "the offer keeps its own ten seconds";
    h.StepSeconds(1.0);
    EXPECT_TRUE(Shown("levelCompleteCanvas"));
    // The click is recorded even though no diamond was spent, and it comes before the crash event
    // because that one is sent when the run ends.
    EXPECT_EQ(designEvents, (Events{"EndlessLevel_Timeout_Yes_Clicked", "Endless_Level_Crashed"}));
}

TEST_F(EndlessMode, ADiamondReviveRidesOnAndTheNextCrashOpensAFreshOfferFromTen) {
    PrefsManager::numOfDiamonds(2);
    Start();
    Crash();
    h.StepSeconds(6);
    ASSERT_TRUE(h.ClickButton("timeoutYesButton"));
    h.StepFrames(1);
    EXPECT_EQ(PrefsManager::numOfDiamonds(), 1);
    EXPECT_FALSE(Shown("timeoutCanvas"));
    EXPECT_FALSE(bike->GetIfCrashed()) << "the bike is restored where it stands";
    EXPECT_FALSE(bike->Enabled()) << "and waits for the countdown";
    // The resume wait is over within 2.6 s of the click; the cases that wait 3 s after a revive
    // rely on this.
    h.StepSeconds(2.6);
    EXPECT_TRUE(bike->Enabled());
    EXPECT_EQ(*Krel_GamePlayHandler::gameState, GameState::Running);

    Crash();
    EXPECT_EQ(Label("timeoutCounterText"), "9");
    // The first offer had 4 s left when Yes was clicked, so its end would fall about 1.4 s into
    // the second offer. Stepping 9.5 s passes that point, and a countdown left running would have
    // shown the results.
    h.StepSeconds(9.5);
    EXPECT_TRUE(Shown("timeoutCanvas")) << "the first offer's countdown is gone";
    EXPECT_FALSE(Shown("levelCompleteCanvas"));
    h.StepSeconds(0.6);
    EXPECT_TRUE(Shown("levelCompleteCanvas"));
    EXPECT_EQ(designEvents,
              (Events{"EndlessLevel_Timeout_Yes_Clicked", "EndlessLevel_Timeout_Yes_DiamondSpent",
                      "Endless_Level_Crashed"}));
}

TEST_F(EndlessMode, TheEngineSoundsAtTheSameLevelBeforeAndAfterARevive) {
    PrefsManager::numOfDiamonds(1);
    Start();
    SoundManager* sounds = SoundManager::Instance();
    ASSERT_TRUE(sounds && sounds->bikeSource);
    // One source is watched across the revive, but its voice is looked up at each reading, so the
    // level is that of the sound playing at the time.
    const engine::AudioSource& engine = *sounds->bikeSource;
    // what the output is told to play at, the source's volume and its group's mixed in
    const auto level = [&] { return output.Params(engine.Voice()).gain; };
    h.StepSeconds(1);
    ASSERT_TRUE(engine.IsPlaying());
    const float riding = level();
    EXPECT_GT(riding, 0.0f);
    EXPECT_LT(riding, 1.0f) << "the engine sits under the cues";

    Crash();
    EXPECT_FALSE(engine.IsPlaying()) << "silent while the offer is open";
    ASSERT_TRUE(h.ClickButton("timeoutYesButton"));
    h.StepSeconds(3);
    ASSERT_TRUE(bike->Enabled());
    ASSERT_TRUE(engine.IsPlaying());
    // Compared exactly, so a revive that applied the volume or the group's mix a second time would
    // show.
    EXPECT_EQ(level(), riding);
}

TEST_F(EndlessMode, AStoppedBikeHitDuringTheReviveWaitStaysOnTheNewOffer) {
    PrefsManager::numOfDiamonds(1);
    Start();
    Crash();
    ASSERT_TRUE(h.ClickButton("timeoutYesButton"));
    // The second hit falls inside the first revive's wait. Two seconds later, 3 s after the click,
    // the resume would be due, while the new offer still has most of its ten seconds left.
    h.StepSeconds(1);
    Crash();
    h.StepSeconds(2);
    EXPECT_TRUE(controller->IsOfferOpen());
    EXPECT_FALSE(bike->Enabled()) << "the first revive's resume must not ride off the new offer";
}

TEST(EndlessModeRuns, OnlyARewardedReviveForEndlessWhileTheOfferIsOpenRevives) {
    const struct {
        const char* what;
        RewardedAdType type;
        bool declineFirst;
        bool revives;
    } cases[] = {
        {"endless revive during the offer", RewardedAdType::ReviveEndless, false, true},
        {"coins during the offer", RewardedAdType::Coins, false, false},
        {"career revive during the offer", RewardedAdType::ReviveCareer, false, false},
        {"endless revive after the decline", RewardedAdType::ReviveEndless, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Harness fresh{{.registerScenes = content::RegisterScenes}};
        PrefsManager::currentMode(2);
        // With no diamonds a revive can only come from the ad, and the balance must still be 0
        // afterwards.
        PrefsManager::numOfDiamonds(0);
        ASSERT_TRUE(fresh.LoadScene(2));
        fresh.StepFrames(2);
        auto* run = fresh.Find<EndlessModeController>();
        auto* rider = fresh.Find<BikeController>();
        rider->Crash();
        fresh.StepFrames(1);
        if (c.declineFirst) {
            ASSERT_TRUE(fresh.ClickButton("timeoutNoButton"));
        }
        // Stands in for an ad watched to its end: the type says what the reward is for, then the
        // callback delivers it. Only the type for this mode, with the offer still open, may bring
        // the bike back.
        Data_Quen::RewardAdType = c.type;
        Data_Quen::RewardedAdWatched();
        // Long enough for the resume wait and shorter than the ten seconds of the offer, so
        // `hasLevelEnded` can only come from the decline.
        fresh.StepSeconds(3);
        EXPECT_EQ(rider->Enabled(), c.revives);
        EXPECT_EQ(rider->GetIfCrashed(), !c.revives);
        EXPECT_EQ(PrefsManager::numOfDiamonds(), 0);
        EXPECT_EQ(run->hasLevelEnded, c.declineFirst);
    }
}

TEST(EndlessModeRuns, WatchAVideoAsksForAnEndlessReviveAndWaitsWithoutAnAdsManager) {
    {
        engine::Harness fresh{{.registerScenes = content::RegisterScenes}};
        engine::LogCapture log;
        SentDesignEvents design;
        std::vector<std::string>& sent = design.sent;
        PrefsManager::currentMode(2);
        ASSERT_TRUE(fresh.LoadScene(2));
        fresh.StepFrames(2);
        fresh.Find<BikeController>()->Crash();
        fresh.StepFrames(1);
        // Drops what the start and the crash sent, leaving the click's own event.
        sent.clear();
        ASSERT_TRUE(fresh.ClickButton("getNowButton"));
        // The type is set before any ad is shown, since the reward callback goes by it.
        EXPECT_EQ(*Data_Quen::RewardAdType, RewardedAdType::ReviveEndless);
        EXPECT_EQ(log.Texts("ads"),
                  std::vector<std::string>{
                      "There is no ads manager; the rewarded video for a revive is not shown."});
        EXPECT_EQ(sent, Events{"FreeCoins_MainMenu_GetNow_Clicked"});
        EXPECT_NE(fresh.FindObject("timeoutCanvas"), nullptr) << "the offer waits for the ad";
    }
}

// ---- the end of the run ----

TEST_F(EndlessMode, DecliningWithNoRewardsShowsZeroOnEveryLinePlaysNoCashAndAddsNoCoins) {
    PrefsManager::numOfCoins(300);
    Start();
    Crash();
    ASSERT_TRUE(h.ClickButton("timeoutNoButton"));
    // Four seconds is past the delays of one and two seconds after which the reward lines start to
    // count, so a "0" here is the final amount.
    h.StepSeconds(4);
    EXPECT_TRUE(Shown("levelCompleteCanvas"));
    EXPECT_TRUE(Shown("levelEndTimeoutTitle"));
    EXPECT_FALSE(Shown("levelEndVictoryTitle"));
    for (const char* line : {"totalRewardText", "distanceRewardText", "speedingRewardText",
                             "retrogradeRewardText", "overtakeRewardText"})
        EXPECT_EQ(Label(line), "0") << line;
    EXPECT_EQ(SoundsOf(GameClip::CashCount), 0);
    EXPECT_EQ(PrefsManager::numOfCoins(), 300);
    EXPECT_EQ(designEvents, (Events{"Endless_Level_Crashed", "EndlessLevel_Timeout_No_Clicked"}));
    h.StepSeconds(7);  // the countdown reaches its end too: the run is not ended twice
    EXPECT_EQ(designEvents.size(), 2u);
}

TEST_F(EndlessMode, TheRunsTalliesPayTheRewardLinesWhichCountUpAfterTheirDelays) {
    PrefsManager::numOfCoins(50);
    Start();
    Crash();
    // the run's tallies, paid at rates of our own
    controller->rewards = {.coinsPerKilometre = 60,
                           .coinsPerHighSpeedSecond = 0,
                           .coinsPerOncomingSecond = 2,
                           .coinsPerNearMiss = 6};
    // The tallies are written after the crash and with no frame before the click, so the amounts
    // below come from exactly these numbers.
    auto* player = bike->GetComponent<Krel_PlayerHandler>();
    ASSERT_NE(player, nullptr);
    player->distance = 2.01f;  // km: 120.6 coins, rounded down
    player->highSpeedTotal = 40;
    player->opposideDirectionTotal = 0.4f;  // 0.8 coins: nothing
    player->nearMisses = 5;
    ASSERT_TRUE(h.ClickButton("timeoutNoButton"));
    // Each line is rounded down before the sum: 120 + 0 + 0 + 30 = 150. Adding first would give
    // 120.6 + 0.8 + 30 = 151.4 and pay one coin more.
    EXPECT_EQ(controller->distanceReward, 120);
    EXPECT_EQ(controller->speedingReward, 0);
    EXPECT_EQ(controller->retrogradeReward, 0);
    EXPECT_EQ(controller->overtakeReward, 30);
    EXPECT_EQ(PrefsManager::numOfCoins(), 200) << "the coins reach the wallet at once";
    EXPECT_EQ(controller->totalReward, 150);
    EXPECT_EQ(Interstitials(), 1);
    h.StepSeconds(0.9);
    EXPECT_EQ(Label("distanceRewardText"), "0") << "each line waits one real second";
    // At 1.4 s the distance line is part of the way to 120, while the total has not begun.
    h.StepSeconds(0.5);
    const int mid = std::stoi(Label("distanceRewardText"));
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 120);
    EXPECT_EQ(Label("totalRewardText"), "0") << "the total waits two";
    h.StepSeconds(3.5);
    EXPECT_EQ(Label("distanceRewardText"), "120");
    EXPECT_EQ(Label("overtakeRewardText"), "30");
    EXPECT_EQ(Label("speedingRewardText"), "0");
    EXPECT_EQ(Label("totalRewardText"), "150");
    EXPECT_GT(SoundsOf(GameClip::CashCount), 0);
}

// The stored best rises during the run, so by the results it already equals a record score. The
// badge must therefore go by the best at the start: 239 is beaten by 240, an equal 240 is not.
TEST(EndlessModeRuns, TheResultsShowTheRunsScoreTheBestAndNewBestOnlyWhenTheStartingBestFell) {
    const struct {
        int storedBest;
        int best;  // shown
        bool newBest;
    } cases[] = {{0, 240, true}, {239, 240, true}, {240, 240, false}, {5000, 5000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedBest);
        engine::Harness fresh{{.registerScenes = content::RegisterScenes}};
        PrefsManager::currentMode(2);
        PrefsManager::endlessHighScore(c.storedBest);
        ASSERT_TRUE(fresh.LoadScene(2));
        fresh.StepFrames(2);
        auto* run = fresh.Find<EndlessModeController>();
        ASSERT_NE(run, nullptr);
        // Added after the start, which sets the bonus back to zero.
        EndlessModeController::AddBonusScore(240);  // no metres ridden yet: the score is 240
        fresh.Find<BikeController>()->Crash();
        fresh.StepFrames(1);
        ASSERT_TRUE(fresh.ClickButton("timeoutNoButton"));
        fresh.StepFrames(1);
        const auto text = [&fresh](const char* name) {
            return fresh.FindObject(name)->GetComponent<engine::Text>()->GetText();
        };
        EXPECT_EQ(text("runScoreText"), "240");
        EXPECT_EQ(text("bestScoreText"), std::to_string(c.best));
        ASSERT_TRUE(run->newBestBadge);
        EXPECT_EQ(run->newBestBadge->ActiveInHierarchy(), c.newBest);
    }
}

TEST(EndlessModeRuns, HomeAndContinueLeaveThroughTheLoadingPanelToTheMenu) {
    const struct {
        const char* button;
        bool opensModeSelection;
    } cases[] = {{"homeButton", false}, {"continueButton", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A ModeRun of its own per row gives each button an untouched loading panel, which the
        // shared check requires to be inactive before the click.
        ModeRun run;
        PrefsManager::currentMode(2);
        ASSERT_TRUE(run.h.LoadScene(2));
        run.h.StepFrames(2);
        run.h.Find<BikeController>()->Crash();
        run.h.StepFrames(1);
        ASSERT_TRUE(run.h.ClickButton("timeoutNoButton"));
        run.ExpectLeavesForTheMenu(c.button, c.opensModeSelection);
    }
}

TEST_F(EndlessMode, WithoutALoadingPanelHomeLoadsTheMenuDirectly) {
    Start();
    // The panel is inactive until a button shows it, so the search has to include inactive
    // objects.
    h.GetWorld().Destroy(h.Find<Pell_Loading>(true)->GetObject());
    h.StepFrames(1);
    Crash();
    std::vector<int> loaded;
    // Subscribed after Start(), so the load of the gameplay scene is not in the list and the final
    // comparison proves a single load of scene 1.
    engine::SceneManager::SceneLoaded().Add(this, [&](int index) { loaded.push_back(index); });
    ASSERT_TRUE(h.ClickButton("timeoutNoButton"));
    ASSERT_TRUE(h.ClickButton("homeButton"));
    EXPECT_TRUE(loaded.empty()) << "the click itself never switches scenes";
    ASSERT_TRUE(h.StepUntil([&] { return !loaded.empty(); }, 120));
    EXPECT_EQ(loaded, std::vector<int>{1});
    engine::SceneManager::SceneLoaded().Remove(this);
}

}  // namespace
}  // namespace game
