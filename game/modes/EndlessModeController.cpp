#include "game/modes/EndlessModeController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/ads/AdsManager.h"
#include "game/ads/Data_Quen.h"
#include "game/ads/RewardedCaller.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/Pell_Loading.h"
#include "game/core/PrefsManager.h"
#include "game/core/ReferencesManager.h"
#include "game/core/StartingCountdownManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/modes/ReviveOfferTimer.h"
#include "game/modes/RewardCountUp.h"
#include "game/rider/BikeController.h"
#include "game/services/AnalyticsManager.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

void Write(const engine::Ref<engine::Text>& label, int value) {
    if (label) label->SetText(fmt::format("{}", value));
}

void Listen(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    if (button) button->AddListener(std::move(handler));
}

}  // namespace

// ---- lifecycle and start ----

void EndlessModeController::OnEnable() {
    const engine::Ref<EndlessModeController> self(this);
    Data_Quen::onRewardedAdWatched.Add(this, [self](RewardedAdType type) {
        if (self) self->ClaimRevive(type);
    });
}

void EndlessModeController::OnDisable() {
    Data_Quen::onRewardedAdWatched.Remove(this);
}

void EndlessModeController::OnDestroy() {
    reviveCancel.Cancel();
}

void EndlessModeController::OnStart() {
    StartRun();
}

void EndlessModeController::StartRun() {
    Show(endlessGameplayCanvas, true);
    Show(highscoreBGGO, true);
    if (highscoreText) highscoreText->SetText("0");
    shownScore = 0;
    ReferencesManager* registry = ReferencesManager::Instance();
    Krel_GamePlayHandler* flow = registry ? registry->gamePlayHandler.Get() : nullptr;
    bikeController = flow ? flow->bikeController : engine::Ref<BikeController>();
    if (bikeController) {
        startZ = bikeController->GetPosZ();
    } else {
        engine::Log::Warning("modes",
                             "EndlessModeController on \"{}\" found no bike of the run; the score "
                             "stays at its near-miss points.",
                             GetObject().Name());
    }
    savedHighScore = PrefsManager::endlessHighScore();
    startHighScore = savedHighScore;
    currentScore = 0;
    bonusScore = 0;
    AddListeners();
    ScaleTrafficDifficulty();
}

void EndlessModeController::ScaleTrafficDifficulty() {
    Krel_TrafficPooling* pool = Krel_TrafficPooling::Instance();
    if (!pool) return;
    // one step of the factor per ten career levels
    const float factor = static_cast<float>(PrefsManager::currentFakeCareerLevel() / 10) + 1.025f;
    pool->trafficGapDifficulty = std::min(pool->trafficGapDifficulty * factor, 1.0f);
    pool->spikeChanceAtMax = std::min(pool->spikeChanceAtMax * factor, 1.0f);
}

void EndlessModeController::AddListeners() {
    const engine::Ref<EndlessModeController> self(this);
    auto call = [self](void (EndlessModeController::*handler)()) {
        return [self, handler] {
            if (self) (self.Get()->*handler)();
        };
    };
    Listen(continueButton, call(&EndlessModeController::OnContinueClicked));
    Listen(homeButton, call(&EndlessModeController::OnHomeClicked));
    Listen(timeoutYesButton, call(&EndlessModeController::OnTimeoutYesClicked));
    Listen(timeoutNoButton, call(&EndlessModeController::OnTimeoutNoClicked));
    Listen(getNowButton, call(&EndlessModeController::OnGetNowClicked));
}

// ---- score ----

void EndlessModeController::AddBonusScore(int value) {
    *bonusScore += value;
}

void EndlessModeController::UpdateScore() {
    if (bikeController) {
        const float ridden = std::floor(bikeController->GetPosZ() - startZ);
        distanceScore = std::max(0, static_cast<int>(ridden));
    }
    currentScore = distanceScore + *bonusScore;
    if (currentScore > savedHighScore) {
        savedHighScore = currentScore;
        PrefsManager::endlessHighScore(savedHighScore);
    }
    if (currentScore == shownScore) return;  // the label is written only when the score moves
    shownScore = currentScore;
    Write(highscoreText, currentScore);
}

// ---- crash and the offer ----

void EndlessModeController::OnCrashed() {
    // A near miss can come free in the very physics step whose contact crashes the bike; its
    // points are in the run already, so the offer reports the score with them, not last frame's.
    UpdateScore();
    Show(timeoutCanvas, true);
    offerOpen = true;
    if (timeoutCoroutine) StopRoutine(timeoutCoroutine);
    timeoutCoroutine = StartRoutine(IeTimeoutTimer());
    if (bikeController) bikeController->StopGame();
    GameEvents::Raise("revive_offer",
                      {{"score", currentScore}, {"seconds", timings.reviveOfferSeconds}});
    StartRoutine(
        ReviveOfferTimer::AnnounceShown(ReviveOfferTimer::EntranceDelay(timeoutCanvas), offerOpen));
}

engine::Routine EndlessModeController::IeTimeoutTimer() {
    return ReviveOfferTimer::Countdown(timings.reviveOfferSeconds, timeoutCounterText,
                                       timeoutRemainingTime, [this] {
                                           Show(timeoutCanvas, false);
                                           offerOpen = false;
                                           EndLevel();
                                       });
}

void EndlessModeController::OnTimeoutNoClicked() {
    Show(timeoutCanvas, false);
    offerOpen = false;
    EndLevel();
    AnalyticsManager::SendDesignEvent("EndlessLevel_Timeout_No_Clicked");
}

// ---- revives ----

void EndlessModeController::OnTimeoutYesClicked() {
    AnalyticsManager::SendDesignEvent("EndlessLevel_Timeout_Yes_Clicked");
    if (!offerOpen) return;
    if (PrefsManager::numOfDiamonds() <= 0) {
        static constexpr std::string_view message = "Not Enough Diamonds!";
        engine::Toast::Show(message);
        GameEvents::Raise("toast", {{"text", message}});
        return;
    }
    AnalyticsManager::SendDesignEvent("EndlessLevel_Timeout_Yes_DiamondSpent");
    PrefsManager::AddNumOfDiamonds(-1);
    Revive("diamond");
}

void EndlessModeController::OnGetNowClicked() {
    // with no ads manager no video plays, and the offer keeps waiting
    if (!RewardedCaller::Request(RewardedAdType::ReviveEndless))
        engine::Log::Info("ads",
                          "There is no ads manager; the rewarded video for a revive is not shown.");
    AnalyticsManager::SendDesignEvent("FreeCoins_MainMenu_GetNow_Clicked");
}

void EndlessModeController::ClaimRevive(RewardedAdType rewardedAdType) {
    // a completion meant for another panel, or one arriving after the offer closed, is not ours
    if (rewardedAdType != RewardedAdType::ReviveEndless || !offerOpen) return;
    GameEvents::Raise("reward", {{"type", "ReviveEndless"}});
    Revive("rewarded_video");
}

engine::Task EndlessModeController::Revive(std::string_view kind) {
    offerOpen = false;
    StopRoutine(timeoutCoroutine);
    GameEvents::Raise("revive", {{"by", kind}});
    ReferencesManager* registry = ReferencesManager::Instance();
    if (StartingCountdownManager* countdown =
            registry ? registry->startingCountdownManager.Get() : nullptr)
        countdown->StartRaceCountdown();
    Show(timeoutCanvas, false);
    if (bikeController) bikeController->CareerModeCrash();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBikeIdle();
    const engine::Ref<EndlessModeController> self(this);
    const bool waited = co_await engine::Delay{timings.reviveResumeDelayMs, reviveCancel.Token()};
    if (!waited || !self) co_return;
    // the stopped bike can still be hit while it waits; a crash then has opened a new offer
    if (self->offerOpen || self->hasLevelEnded) co_return;
    if (self->bikeController) self->bikeController->ResumeGame();
}

// ---- end of the run and the count-ups ----

void EndlessModeController::EndLevel() {
    if (hasLevelEnded) return;
    hasLevelEnded = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusicGameplay();
    Show(levelEndVictoryTitle, false);
    Show(levelEndTimeoutTitle, true);
    FillRewards();
    UpdateRewardTexts();
    if (totalRewardText) totalRewardText->SetText("0");
    if (bikeController) bikeController->StopGame();
    ShowRunScores();
    Show(levelCompleteCanvas, true);
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitial();
    else
        engine::Log::Info("ads",
                          "There is no ads manager; the interstitial after the run is not shown.");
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
    if (!player) {
        engine::Log::Warning("modes",
                             "EndlessModeController on \"{}\" found no Krel_PlayerHandler on the "
                             "run's bike; the run pays no coins.",
                             GetObject().Name());
        return;
    }
    const EndlessRewardAmounts pay = rewards.Pay(EndlessTallies::Of(*player));
    distanceReward = pay.distanceReward;
    speedingReward = pay.speedingReward;
    retrogradeReward = pay.retrogradeReward;
    overtakeReward = pay.overtakeReward;
}

void EndlessModeController::ShowRunScores() {
    Write(runScoreText, currentScore);
    Write(bestScoreText, savedHighScore);
    Show(newBestBadge, currentScore > startHighScore);
}

void EndlessModeController::UpdateRewardTexts() {
    totalReward = distanceReward + speedingReward + overtakeReward + retrogradeReward;
    StartRoutine(ScoreIncrease(totalReward, totalRewardText, 0, timings.countUpStartDelay));
    StartRoutine(ScoreIncrease(distanceReward, distanceRewardText, 0, timings.countUpLineDelay));
    StartRoutine(ScoreIncrease(speedingReward, speedingRewardText, 0, timings.countUpLineDelay));
    StartRoutine(
        ScoreIncrease(retrogradeReward, retrogradeRewardText, 0, timings.countUpLineDelay));
    StartRoutine(ScoreIncrease(overtakeReward, overtakeRewardText, 0, timings.countUpLineDelay));
    PrefsManager::AddNumOfCoins(totalReward);
}

engine::Routine EndlessModeController::ScoreIncrease(int targetCoins,
                                                     engine::Ref<engine::Text> label,
                                                     int /*currentDisplayCoins*/, float delay) {
    return RewardCountUp::Count(targetCoins, std::move(label), delay);
}

// ---- exits ----

void EndlessModeController::OnHomeClicked() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
    LoadMenu();
}

void EndlessModeController::OnContinueClicked() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
    GameConstants::isOpenModeSelection = true;
    LoadMenu();
}

void EndlessModeController::LoadMenu() {
    Pell_Loading::LoadThroughPanel(GetWorld(), menuSceneIndex, menuLoadingSpeed);
}

}  // namespace game
