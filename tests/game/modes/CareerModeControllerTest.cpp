/*
 * Plays career levels in a headless world and checks the mode from activation to the return to the
 * menu: objective line, checkpoints, speeding and combos, clock, timeout offer, revives, rewards
 * and stored progress. A test stores its preferences first, because Start reads them, then starts
 * a run with a list of levels and steps time or places the bike. Those that place the bike call
 * Hold beforehand. Results are read from the controller's fields, the labels shown, the
 * preferences and the recorded design events. Timed behaviour is mostly bracketed by one check
 * just before the moment and one just after.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toast.h"
#include "game/ads/Data_Quen.h"
#include "game/core/GameConstants.h"
#include "game/core/Pell_Loading.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/modes/Krel_UIDynamicScoreDisplayer.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "game/traffic/Krel_TrafficPooling.h"
#include "tests/game/modes/CareerRunFixture.h"

namespace game {
namespace {

using Events = std::vector<std::string>;

// Gives each TEST_F a run of its own, as gtest constructs the fixture anew for every test. Table
// tests that need a fresh run for each row use plain TEST and build a CareerRun inside the loop.
class CareerMode : public ::testing::Test, public CareerRun {};

/// Four reward lines of 100 + 50 + 50 + 300 on a short distance level.
CareerLevel RewardedLevel() {
    CareerLevel l = DistanceLevel(500);
    l.distanceReward = 100;
    l.speedingReward = 50;
    l.retrogradeReward = 50;
    l.overtakeReward = 300;
    return l;
}

// ---- activation and start ----

TEST_F(CareerMode, TheControllerRunsForModeOneWithTheClockAtOnceAndTheTopBarAfterTwoAndAHalf) {
    Start({DistanceLevel(1000, 42)});
    EXPECT_TRUE(controller->isRunning);
    // The second argument of DistanceLevel is the time limit. The tolerance leaves room for the
    // frames that have already run when Start returns.
    EXPECT_NEAR(controller->timeRemaining, 42.0f, 0.05f);
    EXPECT_TRUE(Shown("remainingTimeBGGO"));
    EXPECT_FALSE(Shown("careerModeGameplayCanvas"));
    // Steps to 2.4 s and then 2.6 s, either side of the 2.5 s at which the top bar appears.
    h.StepSeconds(2.4);
    EXPECT_FALSE(Shown("careerModeGameplayCanvas"));
    h.StepSeconds(0.2);
    EXPECT_TRUE(Shown("careerModeGameplayCanvas"));
}

TEST(CareerModeRuns, OnlyModeOneStartsTheCareer) {
    for (int mode : {0, 1, 2, 5}) {
        SCOPED_TRACE(mode);
        engine::Harness fresh{{.registerScenes = content::RegisterScenes}};
        // The mode is stored before the scene loads, since the load decides from it whether a
        // career controller is created.
        PrefsManager::currentMode(mode);
        ASSERT_TRUE(fresh.LoadScene(2));
        fresh.StepFrames(2);
        EXPECT_EQ(fresh.Find<CareerModeController>() != nullptr, mode == 1);
        EXPECT_EQ(fresh.FindObject("remainingTimeBGGO") != nullptr, mode == 1);
    }
}

TEST(CareerModeRuns, AStoredLevelOutsideTheListPlaysLevelZeroAndIsLeftAsItIs) {
    // With three levels the valid indexes are 0 to 2, so 3 is the first one past the end; 99 and
    // -4 lie far outside on both sides.
    for (int stored : {3, 99, -4}) {
        SCOPED_TRACE(stored);
        CareerRun run;
        run.Start({DistanceLevel(700), DistanceLevel(800), DistanceLevel(900)}, stored);
        EXPECT_EQ(run.controller->currentLevelIndex, 0);
        EXPECT_EQ(run.controller->currentLevel.distance, 700.0f);
        // Falling back to level 0 is for this run only: the stored index is not corrected by
        // starting.
        EXPECT_EQ(PrefsManager::currentCareerLevel(), stored);
    }
}

TEST(CareerModeRuns, TrafficGetsDenserWithTheShownLevelTheGapCountingTheLevelAhead) {
    // Both factors grow by 0.1 per level, the gap running one level ahead of the spike: level 4
    // gives 1.425 for the spike and 1.525 for the gap.
    const struct {
        int fakeLevel;
        float gapFactor, spikeFactor;
    } cases[] = {{0, 1.125f, 1.025f}, {4, 1.525f, 1.425f}, {9, 2.025f, 1.925f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fakeLevel);
        const StartDifficulty started = StartDifficulty::Of(1, c.fakeLevel);
        // For level 4 this is 0.4 * 1.525 = 0.61, and the spike below is 0.3 * 1.425 = 0.4275.
        // Both values are capped at 1.
        EXPECT_FLOAT_EQ(started.gap, std::min(0.4f * c.gapFactor, 1.0f));
        EXPECT_FLOAT_EQ(started.spike, std::min(0.3f * c.spikeFactor, 1.0f));
    }
}

// ---- the objective line and the slider ----

TEST_F(CareerMode, ADistanceLevelKeepsItsObjectiveLineAndNeverShowsTheSlider) {
    Start({DistanceLevel(2500)});
    h.StepSeconds(3);  // past the top bar and the objective's swap
    // Metres are shown as kilometres with two decimals, so 2500 becomes 2.50.
    EXPECT_EQ(Label("objectiveText"), "RIDE 2.50 KMs TO COMPLETE THE LEVEL!");
    EXPECT_TRUE(Shown("objectiveText"));
    EXPECT_FALSE(Shown("progressSlider"));
    EXPECT_TRUE(controller->InstCheckpointIconsList.empty());
    EXPECT_TRUE(controller->checkpoints.empty());
    // Ten more seconds show that the swap to the slider is left out on a distance level, not
    // merely late.
    h.StepSeconds(10);
    EXPECT_TRUE(Shown("objectiveText"));
    EXPECT_FALSE(Shown("progressSlider"));
}

TEST_F(CareerMode, ACheckpointLevelShowsTheSliderWithOneIconPerCheckpointAtItsShare) {
    // The arguments are the distance, the number of checkpoints and the bonus seconds each one
    // pays.
    Start({CheckpointLevel(4000, 4, 10)});
    h.StepSeconds(3);
    EXPECT_FALSE(Shown("objectiveText"));
    EXPECT_TRUE(Shown("progressSlider"));
    ASSERT_EQ(controller->InstCheckpointIconsList.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const engine::RectTransform* icon = controller->InstCheckpointIconsList[i]->Rect();
        // Icon i sits at the share (i + 1) / 4 of the slider: 0.25, 0.5, 0.75 and 1, so the last
        // one marks the finish.
        EXPECT_FLOAT_EQ(icon->anchorMin.x, (i + 1) / 4.0f);
        EXPECT_EQ(icon->anchorMin, icon->anchorMax);
        EXPECT_EQ(icon->sizeDelta, glm::vec2(50, 50));
        EXPECT_EQ(icon->GetObject().Parent(), h.FindObject("progressSlider"));
    }
}

// ---- checkpoints and progress ----

TEST_F(CareerMode, FourCheckpointsInFourThousandMetresGiveThreeBonusesAndTheFourthWins) {
    Start({CheckpointLevel(4000, 4, 10)});
    Hold();
    h.StepSeconds(2.6);  // the bonus label sits in the top bar
    ASSERT_EQ(controller->checkpoints.size(), 4u);
    // Four checkpoints over 4000 m are 1000 m apart, so the start lies 1000 m before the first.
    // Later positions are taken from it because the rider need not start at exactly 0.
    const float startZ = controller->checkpoints[0]->GetTransform().Position().z - 1000;
    EXPECT_NEAR(startZ, 0.0f, 0.5f) << "placed from where the rider starts";
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(controller->checkpoints[i]->GetTransform().Position().z,
                    startZ + 1000.0f * (i + 1), 1e-3f);
    // A round start value makes the bonuses easy to follow: 30, 40 and 50. The exact comparisons
    // work because the clock loses nothing while the bike is held.
    controller->timeRemaining = 20;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Three metres short of the checkpoint is close enough, as it counts from within five
        // metres.
        PlaceBike(startZ + 1000.0f * (i + 1) - 3);
        EXPECT_EQ(controller->checkpointsReached, i + 1);
        EXPECT_FLOAT_EQ(controller->timeRemaining, 20.0f + 10.0f * (i + 1));
        EXPECT_EQ(Label("checkpointBonusText"), "+10s");
        EXPECT_EQ(controller->InstCheckpointIconsList[i]->Color(), glm::vec4(0, 1, 0, 1));
        EXPECT_FALSE(controller->hasLevelCompleted);
    }
    // The fourth checkpoint lies at the level's full distance, so reaching it wins the level. The
    // count stays at 3 and the clock at 20 + 3 * 10 = 50.
    PlaceBike(startZ + 4000);
    EXPECT_TRUE(controller->hasLevelCompleted);
    EXPECT_EQ(controller->checkpointsReached, 3) << "the last checkpoint pays no bonus";
    EXPECT_FLOAT_EQ(controller->timeRemaining, 50.0f);
    EXPECT_TRUE(Shown("levelEndCanvas"));
}

TEST(CareerModeRuns, ACheckpointPassedFartherThanFiveMetresIsLostAndHoldsBackTheRest) {
    // A checkpoint counts by where the bike is on a frame, not by being crossed, and only the next
    // one due is looked at. After a miss at 6 m past, standing on the second counts nothing; going
    // back to the first counts it, and then the second counts too, which makes 2.
    const struct {
        const char* what;
        std::vector<float> offsets;  // from the first checkpoint, one frame each
        int reached;
    } cases[] = {
        {"4.9 short counts", {-4.9f}, 1},
        {"4.9 past counts", {4.9f}, 1},
        {"5.5 past is missed", {5.5f}, 0},
        {"missed, then the second is not counted either", {6.0f, 1000.0f}, 0},
        {"missed, riding back to it counts it", {6.0f, 0.0f, 1000.0f}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CareerRun run;
        run.Start({CheckpointLevel(4000, 4, 10)});
        run.Hold();
        const float first = run.controller->checkpoints[0]->GetTransform().Position().z;
        // The order of the offsets matters, since each placement may move the run on to the next
        // checkpoint.
        for (float offset : c.offsets) run.PlaceBike(first + offset);
        EXPECT_EQ(run.controller->checkpointsReached, c.reached);
    }
}

TEST_F(CareerMode, TheBonusLabelFloatsUpAndFadesThenReturnsHome) {
    Start({CheckpointLevel(3000, 3, 12)});
    Hold();
    h.StepSeconds(2.6);
    const engine::SceneObject* label = h.FindObject("checkpointBonusText");
    ASSERT_NE(label, nullptr);
    const engine::Text& text = *label->GetComponent<engine::Text>();
    // Home is read before the checkpoint is reached, as the label starts to move from then on.
    const glm::vec2 home = text.Rect()->AnchoredPosition();
    EXPECT_EQ(text.Alpha(), 0.0f) << "hidden until a checkpoint";
    PlaceBike(controller->checkpoints[0]->GetTransform().Position().z);
    EXPECT_EQ(Label("checkpointBonusText"), "+12s");
    // One second in, the label is on its way: more than 50 units up and partly faded, so alpha
    // lies strictly between 0 and 1.
    h.StepSeconds(1.0);
    EXPECT_GT(text.Rect()->AnchoredPosition().y, home.y + 50);
    EXPECT_GT(text.Alpha(), 0.0f);
    EXPECT_LT(text.Alpha(), 1.0f);
    // By 5.5 s after the checkpoint the animation is over. Position and alpha must be back
    // exactly, or the next bonus would start from the wrong place.
    h.StepSeconds(4.5);
    EXPECT_EQ(text.Rect()->AnchoredPosition(), home);
    EXPECT_EQ(text.Alpha(), 0.0f);
}

TEST_F(CareerMode, ADistanceLevelIsWonAtItsDistanceAndNotBefore) {
    Start({DistanceLevel(800)});
    Hold();
    PlaceBike(799.5f);
    EXPECT_FALSE(controller->hasLevelCompleted);
    // The progress is the distance ridden over the level's distance, here 0.999375. It is written
    // to the slider as well, although a distance level keeps the slider hidden.
    EXPECT_FLOAT_EQ(controller->sliderValue, 799.5f / 800);
    EXPECT_FLOAT_EQ(controller->progressSlider->Value(), 799.5f / 800);
    PlaceBike(800.0f);
    EXPECT_TRUE(controller->hasLevelCompleted);
}

// ---- speeding and the combo ----

TEST_F(CareerMode, TheSpeedingBannerCountsItsStretchAboveTwoThirdsOfTopSpeed) {
    Start({DistanceLevel(5000)});
    Hold();
    h.StepSeconds(3);  // the banners sit in the top bar
    // Dividing by 1.5 gives two thirds of the top speed.
    const float threshold = bike->GetMaxSpeed() / 1.5f;
    bike->SetSpeedForTest(threshold + 0.5f);
    h.StepSeconds(1.0);
    EXPECT_TRUE(Shown("speedingBanner"));
    EXPECT_NEAR(controller->speedingTimer, 1.0f, 0.02f);
    EXPECT_EQ(Label("speedingText"), fmt::format("{:.2f}s", controller->speedingTimer));
    // Exactly at the threshold no longer counts as speeding: the comparison is strict, so the
    // banner goes and the text returns to 0s within one frame.
    bike->SetSpeedForTest(threshold);
    h.StepFrames(1);
    EXPECT_FALSE(Shown("speedingBanner"));
    EXPECT_EQ(controller->speedingText->GetText(), "0s");
    bike->SetSpeedForTest(threshold + 1);
    h.StepFrames(1);
    // The timer holds a single frame, where carrying on from the first stretch would give more
    // than a second.
    EXPECT_NEAR(controller->speedingTimer, h.FrameStep(), 1e-5f) << "a new stretch from 0";
}

TEST_F(CareerMode, CombosAddATenthMoreEachAndStartAgainAtXOneAfterAPause) {
    Start({DistanceLevel(5000)});
    Hold();
    h.StepSeconds(3);
    controller->timeRemaining = 30;
    // A near miss within about two seconds of the last raises the combo, and the nth in a row adds
    // n tenths of a second. The waits of 1.5 and 1.9 s keep it going, while 2.5 s starts it again
    // at x1.
    const struct {
        double waitBefore;  // game s since the previous near miss
        const char* shown;
        float added;
    } misses[] = {{0.0, "x1", 0.1f}, {1.5, "x2", 0.2f}, {1.9, "x3", 0.3f}, {2.5, "x1", 0.1f}};
    // Runs through 30.1, 30.3, 30.6 and 30.7. It has no term for the waits between misses, because
    // the clock stands still while the bike is held.
    float expected = 30;
    for (const auto& m : misses) {
        SCOPED_TRACE(m.shown);
        h.StepSeconds(m.waitBefore);
        Krel_PlayerHandler::careerModeNearMiss.Raise();
        expected += m.added;
        EXPECT_EQ(Label("comboText"), m.shown);
        EXPECT_TRUE(Shown("comboBanner"));
        // The score holds the seconds added by the latest near miss alone, not a running sum.
        EXPECT_FLOAT_EQ(*CareerModeController::score, m.added);
        EXPECT_NEAR(controller->timeRemaining, expected, 1e-4f);
    }
    h.StepSeconds(2.1);
    EXPECT_FALSE(Shown("comboBanner")) << "the banner goes when the combo has lapsed";
}

TEST_F(CareerMode, ANearMissPopupShowsTheSecondsItsComboAdded) {
    Start({DistanceLevel(5000)});
    auto* scorer = h.Find<Krel_PlayerHandler>();
    ASSERT_NE(scorer, nullptr);
    const auto nearMiss = [&] {
        // the scorer's order: the career's time first, then the popup
        Krel_PlayerHandler::careerModeNearMiss.Raise();
        Krel_PlayerHandler::OnNearMiss.Raise(*scorer, 0.1f, Side::Left);
    };
    // Two misses with no time between them make a x2 combo, worth 0.2 s.
    nearMiss();
    nearMiss();
    h.StepFrames(1);
    const auto* popups = Krel_UIDynamicScoreDisplayer::Instance();
    ASSERT_NE(popups, nullptr);
    // The popup event carried 0.1 both times, so the +0.2s shown comes from the combo and not from
    // the event's argument.
    EXPECT_EQ(popups->scoreTexts[popups->index]->GetText(), "+0.2s");
}

// ---- the clock ----

TEST_F(CareerMode, TheClockShowsMinutesAndSecondsAndStopsAtZeroWithTheOffer) {
    Start({DistanceLevel(5000)});
    bike->StopGame();
    // The label drops fractions instead of rounding. 65.5 less one frame is still 65 whole
    // seconds, or 01:05, while 60.01 falls below 60 within the frame and shows 00:59.
    const struct {
        float left;  // before the frame
        const char* shown;
    } rows[] = {{65.5f, "01:05"}, {60.01f, "00:59"}, {600.5f, "10:00"}, {9.5f, "00:09"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.shown);
        controller->timeRemaining = r.left;
        h.StepFrames(1);
        EXPECT_EQ(Label("timerText"), r.shown);
    }
    // Less than one frame is left, so plain subtraction would go below zero; the clock has to be
    // held at exactly 0, stop running and open the offer.
    controller->timeRemaining = 0.005f;
    h.StepFrames(1);
    EXPECT_EQ(controller->timeRemaining, 0.0f);
    EXPECT_EQ(Label("timerText"), "00:00");
    EXPECT_FALSE(controller->isRunning);
    EXPECT_TRUE(controller->IsOfferOpen());
    h.StepSeconds(3);
    EXPECT_EQ(controller->timeRemaining, 0.0f) << "never below zero";
    EXPECT_EQ(Label("timerText"), "00:00");
}

// ---- the offer ----

TEST_F(CareerMode, TheOfferCountsDownInRealTimeEvenAtTimeScaleZeroThenTheLevelFails) {
    // The failure event names this stored level number, which a lost level leaves at 4.
    PrefsManager::currentFakeCareerLevel(4);
    Start({DistanceLevel(5000)});
    TimeOut();
    EXPECT_TRUE(Shown("timeoutCanvas"));
    EXPECT_FALSE(bike->Enabled()) << "the bike stops as the offer opens";
    // At time scale 0 scaled game time stands still, so the countdown can only reach its end by
    // real time.
    engine::Time::SetTimeScale(0);
    ExpectOfferCountsDownInRealTime("levelEndCanvas");
    EXPECT_TRUE(Shown("levelEndTimeoutTitle"));
    EXPECT_EQ(designEvents, Events{"CareerLevel_4Failed"});
    EXPECT_EQ(Interstitials(), 1);
}

TEST_F(CareerMode, YesWithoutDiamondsToastsTakesNothingAndTheCountdownStillFailsTheLevel) {
    PrefsManager::numOfDiamonds(0);
    Start({DistanceLevel(5000)});
    TimeOut();
    // The click comes 3 s into the offer. Another 6.5 s make 9.5, just short of the ten, and the
    // last second takes it to 10.5. A refused purchase therefore neither restarts nor ends the
    // countdown.
    h.StepSeconds(3);
    ASSERT_TRUE(h.ClickButton("timeoutYesButton"));
    ASSERT_NE(engine::Toast::Instance(), nullptr);
    EXPECT_EQ(engine::Toast::Instance()->Message(), "Not Enough Diamonds!");
    EXPECT_EQ(PrefsManager::numOfDiamonds(), 0);
    EXPECT_TRUE(Shown("timeoutCanvas"));
    EXPECT_EQ(controller->timeRemaining, 0.0f);
    h.StepSeconds(6.5);
    EXPECT_FALSE(Shown("levelEndCanvas")) << "the offer keeps its own ten seconds";
    h.StepSeconds(1.0);
    EXPECT_TRUE(Shown("levelEndCanvas"));
    // The click is recorded even though nothing was bought, and the failure follows with level
    // number 0.
    EXPECT_EQ(designEvents, (Events{"CareerLevel_Timeout_Yes_Clicked", "CareerLevel_0Failed"}));
}

TEST_F(CareerMode, ADiamondReviveLeavesNineteenSecondsAndRidesOnTwoAndAHalfSecondsLater) {
    PrefsManager::numOfDiamonds(2);
    Start({DistanceLevel(5000)});
    TimeOut();
    h.StepSeconds(4);
    ASSERT_TRUE(h.ClickButton("timeoutYesButton"));
    // A revive takes one diamond, closes the offer and sets the clock going from 19 s at once.
    EXPECT_EQ(PrefsManager::numOfDiamonds(), 1);
    EXPECT_FALSE(Shown("timeoutCanvas"));
    EXPECT_FLOAT_EQ(controller->timeRemaining, 19.0f);
    EXPECT_TRUE(controller->isRunning);
    EXPECT_FALSE(bike->GetIfCrashed());
    // The bike starts 2.5 s after the revive, so 2.4 s is just before and 2.6 s just after. The
    // clock has run since the click: 19 - 2.4 = 16.6.
    h.StepSeconds(2.4);
    EXPECT_FALSE(bike->Enabled()) << "the bike waits for the race countdown";
    EXPECT_NEAR(controller->timeRemaining, 16.6f, 0.05f) << "the clock runs meanwhile";
    h.StepSeconds(0.2);
    EXPECT_TRUE(bike->Enabled());
    EXPECT_EQ(*Krel_GamePlayHandler::gameState, GameState::Running);
    // The price of a revive in coins is only noted here; it is taken from the reward when the
    // level is won.
    EXPECT_EQ(controller->crashDeductionCoins, 5);
    // Brings the time since the offer opened to 14.6 s, well past its ten seconds, so a countdown
    // left running would have failed the level by now.
    h.StepSeconds(8);
    EXPECT_FALSE(Shown("levelEndCanvas")) << "the first offer's countdown is gone";
    EXPECT_EQ(designEvents,
              (Events{"CareerLevel_Timeout_Yes_Clicked", "CareerLevel_Timeout_Yes_DiamondSpent"}));
}

TEST(CareerModeRuns, OnlyACareerReviveWhileTheOfferIsOpenRevives) {
    const struct {
        const char* what;
        RewardedAdType type;
        int when;  // 0 while riding, 1 during the offer, 2 after the decline
        bool revives;
    } cases[] = {
        {"career revive during the offer", RewardedAdType::ReviveCareer, 1, true},
        {"coins during the offer", RewardedAdType::Coins, 1, false},
        {"endless revive during the offer", RewardedAdType::ReviveEndless, 1, false},
        {"career revive after the decline", RewardedAdType::ReviveCareer, 2, false},
        {"career revive while riding", RewardedAdType::ReviveCareer, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CareerRun run;
        run.Start({DistanceLevel(5000, 30)});
        if (c.when >= 1) run.TimeOut();
        if (c.when == 2) {
            ASSERT_TRUE(run.h.ClickButton("timeoutNoButton"));
        }
        // Close to 30 s while riding and 0 once the time has run out, so the comparison below
        // works for every row.
        const float before = run.controller->timeRemaining;
        // The type is set before the ad is reported as watched, because the handler decides by it
        // whether the reward is a career revive.
        Data_Quen::RewardAdType = c.type;
        Data_Quen::RewardedAdWatched();
        EXPECT_NEAR(run.controller->timeRemaining, before + (c.revives ? 19.0f : 0.0f), 1e-4f);
        // Three seconds cover the 2.5 s wait before a revived bike rides again.
        run.h.StepSeconds(3);
        EXPECT_EQ(run.bike->Enabled(), c.when == 0 || c.revives);
        EXPECT_EQ(run.controller->crashDeductionCoins, c.revives ? 5 : 0);
        // Set by the decline too, so the flag tells that the level has ended, not that it was won.
        EXPECT_EQ(run.controller->hasLevelCompleted, c.when == 2);
    }
}

TEST_F(CareerMode, WatchAVideoAsksForACareerReviveThroughTheAdsAndLeavesTheOfferOpen) {
    Start({DistanceLevel(5000)});
    TimeOut();
    ASSERT_TRUE(h.ClickButton("getNowButton"));
    EXPECT_EQ(*Data_Quen::RewardAdType, RewardedAdType::ReviveCareer);
    // Clicking only requests the ad. The revive comes when the ad is reported as watched, which is
    // why the offer stays open in between.
    EXPECT_EQ(RewardedAds(), 1);
    EXPECT_EQ(designEvents, Events{"FreeCoins_MainMenu_GetNow_Clicked"});
    EXPECT_TRUE(Shown("timeoutCanvas"));
    Data_Quen::RewardedAdWatched();  // the ad completes
    EXPECT_FALSE(Shown("timeoutCanvas"));
    EXPECT_FLOAT_EQ(controller->timeRemaining, 19.0f);
}

// ---- the level end ----

TEST(CareerModeRuns, AWinAdvancesTheCareerAndAWinOnTheLastLevelWrapsToTheFirst) {
    // The next level follows from the one played, not from the one stored: a stored 9 plays level
    // 0 and moves on to 1. Winning level 2, the last of three, wraps to 0.
    const struct {
        int stored, played, next;
    } cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}, {9, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CareerRun run;
        PrefsManager::currentFakeCareerLevel(6);
        run.Start({DistanceLevel(500), DistanceLevel(600), DistanceLevel(700)}, c.stored);
        run.Hold();
        EXPECT_EQ(run.controller->currentLevelIndex, c.played);
        run.PlaceBike(run.controller->currentLevel.distance);
        EXPECT_EQ(PrefsManager::currentCareerLevel(), c.next);
        // The shown level number rises by one on every row, the wrapping one included, so it keeps
        // growing while the list repeats.
        EXPECT_EQ(PrefsManager::currentFakeCareerLevel(), 7);
        EXPECT_EQ(run.Label("levelNumText"), "07");
        EXPECT_TRUE(run.Shown("levelEndVictoryTitle"));
        EXPECT_FALSE(run.Shown("levelEndTimeoutTitle"));
        // A win is recorded under the number already raised, 7, whereas a failure uses the number
        // as it stood.
        EXPECT_EQ(run.designEvents, Events{"CareerLevel_7_Completed"});
        EXPECT_EQ(run.Interstitials(), 1);
    }
}

TEST_F(CareerMode, TheLevelNumbersRollUpTwoSecondsAfterTheWin) {
    PrefsManager::currentFakeCareerLevel(11);
    Start({DistanceLevel(500)});
    Hold();
    const engine::RectTransform* next = controller->levelNumText->Rect();
    const engine::RectTransform* previous = controller->previousLevelNumText->Rect();
    // Both heights are taken before the win, since the roll moves the two labels by the same
    // amount.
    const float nextY = next->AnchoredPosition().y, previousY = previous->AnchoredPosition().y;
    PlaceBike(500);
    // Still inside the two second delay; the next step ends 2.9 s after the win, with the roll
    // finished.
    h.StepSeconds(1.9);
    EXPECT_EQ(next->AnchoredPosition().y, nextY);
    h.StepSeconds(1.0);
    EXPECT_EQ(Label("levelNumText"), "12");
    EXPECT_EQ(Label("previousLevelNumText"), "11");
    EXPECT_NEAR(next->AnchoredPosition().y, nextY + 46.7f, 1e-3f);
    EXPECT_NEAR(previous->AnchoredPosition().y, previousY + 46.7f, 1e-3f);
}

TEST(CareerModeRuns, ADiamondForAWinWithThirtyFiveSecondsLeftAndNotForLess) {
    // The limit is inclusive and the award is one diamond however much time is left. The row at
    // exactly 35.0 relies on the held clock, as one frame of countdown would put it below the
    // limit.
    const struct {
        float left;
        int diamonds;
    } cases[] = {{35.0f, 1}, {34.9f, 0}, {80.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        CareerRun run;
        PrefsManager::numOfDiamonds(3);
        run.Start({DistanceLevel(500)});
        run.Hold();
        run.controller->timeRemaining = c.left;
        run.PlaceBike(500);
        EXPECT_EQ(PrefsManager::numOfDiamonds(), 3 + c.diamonds);
    }
}

// Each revive takes 5 coins off the win: two turn 500 into 490. A reward of 8 less 10 stops at 0
// instead of -2, so the 1000 coins already owned are never touched.
TEST(CareerModeRuns, RevivesCostFiveCoinsEachOfTheWinNeverOfTheWallet) {
    const struct {
        const char* what;
        CareerLevel level;
        int revives;
        int shownTotal, added;
    } cases[] = {
        {"no revive", RewardedLevel(), 0, 500, 500},
        {"two revives", RewardedLevel(), 2, 500, 490},
        {"a reward of 8 after two revives adds nothing",
         {.distance = 500, .speedingReward = 2, .distanceReward = 6},
         2,
         8,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CareerRun run;
        PrefsManager::numOfCoins(1000);
        // Provides one diamond for each revive, so that every click on Yes below can be paid for.
        PrefsManager::numOfDiamonds(c.revives);
        run.Start({c.level});
        for (int i = 0; i < c.revives; ++i) {
            run.TimeOut();
            ASSERT_TRUE(run.h.ClickButton("timeoutYesButton"));
            // Lets the 2.5 s wait after the revive pass, so the bike is riding again before the
            // next timeout or the finish.
            run.h.StepSeconds(2.6);
        }
        run.Hold();
        run.PlaceBike(500);
        EXPECT_EQ(PrefsManager::numOfCoins(), 1000 + c.added);
        EXPECT_EQ(run.controller->totalReward, c.added);
        run.h.StepSeconds(5);
        // The label shows the reward before the revives are taken off, unlike totalReward, which
        // holds what was really added.
        EXPECT_EQ(run.Label("totalRewardText"), std::to_string(c.shownTotal));
    }
}

TEST_F(CareerMode, RewardLinesCountUpAfterTheirDelays) {
    Start({RewardedLevel()});
    Hold();
    PlaceBike(500);
    h.StepSeconds(0.9);
    EXPECT_EQ(Label("distanceRewardText"), "0") << "each line waits one real second";
    h.StepSeconds(0.5);
    // 1.4 s after the win the line has been counting for about 0.4 s, so it must show a value
    // strictly between 0 and 100.
    const int mid = std::stoi(Label("distanceRewardText"));
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 100);
    EXPECT_EQ(Label("totalRewardText"), "0") << "the total waits two";
    // At 4.9 s all the lines have reached their full amounts.
    h.StepSeconds(3.5);
    EXPECT_EQ(Label("distanceRewardText"), "100");
    EXPECT_EQ(Label("speedingRewardText"), "50");
    EXPECT_EQ(Label("retrogradeRewardText"), "50");
    EXPECT_EQ(Label("overtakeRewardText"), "300");
}

TEST_F(CareerMode, DecliningFailsWithTheLevelUnchangedAndNoCoins) {
    PrefsManager::numOfCoins(300);
    PrefsManager::currentFakeCareerLevel(4);
    // Starts on the second of two levels, so both a reset to 0 and a step onwards would show in
    // the stored index.
    Start({RewardedLevel(), RewardedLevel()}, 1);
    TimeOut();
    ASSERT_TRUE(h.ClickButton("timeoutNoButton"));
    h.StepSeconds(5);
    EXPECT_TRUE(Shown("levelEndCanvas"));
    EXPECT_TRUE(Shown("levelEndTimeoutTitle"));
    EXPECT_FALSE(Shown("levelEndVictoryTitle"));
    EXPECT_FALSE(Shown("levelCompleteTitleGO"));
    EXPECT_EQ(Label("totalRewardText"), "0");
    EXPECT_EQ(PrefsManager::numOfCoins(), 300);
    EXPECT_EQ(PrefsManager::currentCareerLevel(), 1);
    EXPECT_EQ(PrefsManager::currentFakeCareerLevel(), 4);
    // The failure comes first because the decline ends the level before the click itself is
    // recorded.
    EXPECT_EQ(designEvents, (Events{"CareerLevel_4Failed", "CareerLevel_Timeout_No_Clicked"}));
    // Twelve seconds after the decline the offer's ten are over; a countdown still acting would
    // add a second failure event.
    h.StepSeconds(7);  // the countdown reaches its end too: the level is not ended twice
    EXPECT_EQ(designEvents.size(), 2u);
}

TEST(CareerModeRuns, HomeAndContinueLeaveThroughTheLoadingPanelToTheMenu) {
    // Both buttons lead to the menu, but only Continue asks for the mode selection to be open on
    // arrival.
    const struct {
        const char* button;
        bool opensModeSelection;
    } cases[] = {{"homeButton", false}, {"continueButton", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        CareerRun run;
        run.Start({DistanceLevel(500)});
        run.Hold();
        run.PlaceBike(500);
        run.ExpectLeavesForTheMenu(c.button, c.opensModeSelection);
    }
}

}  // namespace
}  // namespace game
