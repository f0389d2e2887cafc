/*
 * Runs one endless run from start to results. Starting finds the bike, resets the score and
 * hardens the traffic; then each frame rebuilds the score from distance and bonus points and
 * stores a new best the moment it is beaten. A crash refreshes the score once more before the base
 * class opens its offer. Ending the run turns the rider's tallies into coins, credits them and
 * fills the panel, in that order. startHighScore stays fixed during the run while savedHighScore
 * follows the score, and the new-best checks depend on that difference.
 */
#include "game/modes/EndlessModeController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefsManager.h"
#include "game/core/ReferencesManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/services/AnalyticsManager.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace game {

namespace {

// An unset reference is skipped, here and in Write, so a scene may leave out any of these objects
// or labels.
void Show(const engine::Ref<engine::SceneObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

void Write(const engine::Ref<engine::Text>& label, int value) {
    if (label) label->SetText(fmt::format("{}", value));
}

}  // namespace

// ---- lifecycle and start ----

void EndlessModeController::OnStart() {
    StartRun();
}

void EndlessModeController::StartRun() {
    Show(endlessGameplayCanvas, true);
    Show(highscoreBGGO, true);
    if (highscoreText) highscoreText->SetText("0");
    // Must match the "0" just written: UpdateScore leaves the label alone while the score equals
    // this value.
    shownScore = 0;
    ReferencesManager* registry = ReferencesManager::Instance();
    Krel_GamePlayHandler* flow = registry ? registry->gamePlayHandler.Get() : nullptr;
    bikeController = flow ? flow->bikeController : engine::Ref<BikeController>();
    if (bikeController) {
        // Origin of the distance score. Without a bike it is not set, and UpdateScore then leaves
        // distanceScore as it is.
        startZ = bikeController->GetPosZ();
    } else {
        engine::Log::Warning("modes",
                             "EndlessModeController on \"{}\" found no bike of the run; the score "
                             "stays at its near-miss points.",
                             GetObject().Name());
    }
    savedHighScore = PrefsManager::endlessHighScore();
    // Taken before the first UpdateScore, which may raise savedHighScore.
    startHighScore = savedHighScore;
    currentScore = 0;
    bonusScore = 0;
    AddListeners();
    ScaleTrafficDifficulty();
}

// The tens of the career level set the factor, and both results are capped at 1. Level 25 gives 2
// + 1.025 = 3.025, so a gap difficulty of 0.3 becomes 0.9075, while 0.4 would reach 1.21 and is
// cut to 1. The pool's own values are overwritten, so a second call would multiply them again.
void EndlessModeController::ScaleTrafficDifficulty() {
    Krel_TrafficPooling* pool = Krel_TrafficPooling::Instance();
    if (!pool) return;
    // one step of the factor per ten career levels
    const float factor = static_cast<float>(PrefsManager::currentFakeCareerLevel() / 10) + 1.025f;
    pool->trafficGapDifficulty = std::min(pool->trafficGapDifficulty * factor, 1.0f);
    pool->spikeChanceAtMax = std::min(pool->spikeChanceAtMax * factor, 1.0f);
}

// ---- score ----

void EndlessModeController::AddBonusScore(int value) {
    *bonusScore += value;
}

void EndlessModeController::UpdateScore() {
    if (bikeController) {
        // Started at z 12.5 and now at 112.3, the rider has 99.8 m, which counts as 99. Behind the
        // start the floor is negative and the next line makes it 0.
        const float ridden = std::floor(bikeController->GetPosZ() - startZ);
        distanceScore = std::max(0, static_cast<int>(ridden));
    }
    currentScore = distanceScore + *bonusScore;
    // The score can fall again if the rider rolls back, but the best keeps the peak. Storing it
    // here rather than in EndLevel means it does not depend on the run reaching its results.
    if (currentScore > savedHighScore) {
        savedHighScore = currentScore;
        PrefsManager::endlessHighScore(savedHighScore);
    }
    if (currentScore == shownScore) return;  // the label is written only when the score moves
    shownScore = currentScore;
    Write(highscoreText, currentScore);
}

// ---- the crash and what the offer leaves to the mode ----

void EndlessModeController::OnCrashed() {
    // A near miss can come free in the very physics step whose contact crashes the bike; its
    // points are in the run already, so the offer reports the score with them, not last frame's.
    UpdateScore();
    OpenOffer({"score", currentScore});
}

RunEndController::OfferRules EndlessModeController::Rules() const {
    return {.yesClickedEvent = "EndlessLevel_Timeout_Yes_Clicked",
            .diamondSpentEvent = "EndlessLevel_Timeout_Yes_DiamondSpent",
            .noClickedEvent = "EndlessLevel_Timeout_No_Clicked",
            .reviveType = RewardedAdType::ReviveEndless,
            .offerSeconds = timings.reviveOfferSeconds,
            .resumeDelayMs = timings.reviveResumeDelayMs,
            .countUpStartDelay = timings.countUpStartDelay,
            .countUpLineDelay = timings.countUpLineDelay};
}

// The mode's part of a revive. Score, bonus points and startZ are not touched here, so the score
// carries on from where it stood.
void EndlessModeController::RestoreRun() {
    if (bikeController) bikeController->CareerModeCrash();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBikeIdle();
}

// ---- end of the run ----

void EndlessModeController::EndLevel() {
    // The end can be reached through OnTimeoutEnd as well as EndAfterOffer; a second pass would
    // pay the coins again.
    if (hasLevelEnded) return;
    hasLevelEnded = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusicGameplay();
    Show(levelEndVictoryTitle, false);
    Show(levelEndTimeoutTitle, true);
    // Has to come before UpdateRewardTexts, which sums the four reward fields this fills.
    FillRewards();
    UpdateRewardTexts();
    if (totalRewardText) totalRewardText->SetText("0");
    if (bikeController) bikeController->StopGame();
    ShowRunScores();
    Show(levelCompleteCanvas, true);
    ShowInterstitial("run");
    AnalyticsManager::SendDesignEvent("Endless_Level_Crashed");
    GameEvents::Raise("results", {{"score", currentScore},
                                  {"best", savedHighScore},
                                  {"newBest", currentScore > startHighScore ? 1 : 0},
                                  {"distance", distanceReward},
                                  {"speeding", speedingReward},
                                  {"retrograde", retrogradeReward},
                                  {"overtake", overtakeReward},
                                  {"coins", totalReward}});
}

void EndlessModeController::FillRewards() {
    const Krel_PlayerHandler* player =
        bikeController ? bikeController->GetComponent<Krel_PlayerHandler>() : nullptr;
    // The reward fields keep their initial 0 in this case, so the panel still opens with a total
    // of 0.
    if (!player) {
        engine::Log::Warning("modes",
                             "EndlessModeController on \"{}\" found no Krel_PlayerHandler on the "
                             "run's bike; the run pays no coins.",
                             GetObject().Name());
        return;
    }
    const RewardLines pay = rewards.Pay(EndlessTallies::Of(*player));
    distanceReward = pay.distanceReward;
    speedingReward = pay.speedingReward;
    retrogradeReward = pay.retrogradeReward;
    overtakeReward = pay.overtakeReward;
}

void EndlessModeController::ShowRunScores() {
    Write(runScoreText, currentScore);
    Write(bestScoreText, savedHighScore);
    // savedHighScore has already risen to a record score, so comparing with it would never show
    // the badge. With 500 at the start and a score of 640, both stand at 640 now, and only 640 >
    // 500 reveals the record; an equal score earns no badge.
    Show(newBestBadge, currentScore > startHighScore);
}

void EndlessModeController::UpdateRewardTexts() {
    const RewardLines lines{.distanceReward = distanceReward,
                            .speedingReward = speedingReward,
                            .retrogradeReward = retrogradeReward,
                            .overtakeReward = overtakeReward};
    totalReward = lines.Total();
    CountUpRewards(totalReward, lines);
    // The full sum is credited at once, whatever the count-up on screen has reached. Each call
    // pays, so this relies on EndLevel running its body once.
    PrefsManager::AddNumOfCoins(totalReward);
}

}  // namespace game
