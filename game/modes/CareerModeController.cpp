/*
 * Runs a career level from start to results. OnStart picks the level from the stored index, takes
 * the bike from the gameplay controller and sets the clock, so the bike has to be spawned before
 * it. OnFrame then tests progress first and the clock last. Distance, checkpoints, near misses and
 * revives all meet in two shared values: timeRemaining, which decides between riding and the
 * offer, and hasLevelCompleted, which lets EndLevel act once. The base class conducts the offer
 * and calls back through Rules, RestoreRun and EndAfterOffer.
 */
#include "game/modes/CareerModeController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefsManager.h"
#include "game/core/ReferencesManager.h"
#include "game/core/SaturatingAdd.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/services/AnalyticsManager.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace game {

namespace {

// Scene references are optional: an unset one is skipped, so a scene without some label or banner
// still plays. For a Ref to a SceneObject this overload wins over the template below, because a
// non-template function is preferred on an equal match.
void Show(const engine::Ref<engine::SceneObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

template <typename C>
void Show(const engine::Ref<C>& component, bool visible) {
    if (component) component->GetObject().SetActive(visible);
}

// An unset label is skipped, but the caller has already formatted its text by then.
void Write(const engine::Ref<engine::Text>& label, std::string_view text) {
    if (label) label->SetText(text);
}

// The result can be null, so callers test it before they play anything.
SoundManager* Sound() {
    return SoundManager::Instance();
}

// The float comparison the win test uses: equal within a millionth of the larger magnitude.
bool Approximately(float a, float b) {
    // The floor of 1 keeps the tolerance at 1e-6 or more near zero. A slider value of 0.9999995
    // against 1 differs by 5e-7 and counts as equal.
    const float scale = std::max({std::fabs(a), std::fabs(b), 1.0f});
    return std::fabs(b - a) < std::max(1e-6f * scale, 8 * std::numeric_limits<float>::denorm_min());
}

// Pads but never cuts: 7 becomes "07" and 123 stays "123".
std::string TwoDigits(int value) {
    return fmt::format("{:02}", value);
}

// Anything other than a distance level is reported as "checkpoints".
std::string_view KindName(CareerLevelType type) {
    return type == CareerLevelType::distance ? "distance" : "checkpoints";
}

}  // namespace

// ---- lifecycle and start ----

void CareerModeController::OnEnable() {
    // The event is static and can outlive this object, so the handler holds a Ref and tests it
    // instead of using a bare this. The this passed to Add is the key under which OnDisable
    // removes the handler.
    const engine::Ref<CareerModeController> self(this);
    Krel_PlayerHandler::careerModeNearMiss.Add(this, [self] {
        if (self) self->DoOnNearMiss();
    });
    RunEndController::OnEnable();
}

void CareerModeController::OnDisable() {
    Krel_PlayerHandler::careerModeNearMiss.Remove(this);
    RunEndController::OnDisable();
}

void CareerModeController::OnStart() {
    // Everything below reads currentLevel, so the level is picked first. On failure hasLevel stays
    // false and OnFrame returns at once, which leaves the clock and the goal idle.
    if (!PickLevel()) return;
    ShowInitObjective();
    ReferencesManager* registry = ReferencesManager::Instance();
    Krel_GamePlayHandler* flow = registry ? registry->gamePlayHandler.Get() : nullptr;
    if (flow) {
        player = flow->playerGameobject;
        bikeController = flow->bikeController;
    }
    // Only a warning: without the bike RiderZ gives 0 and speeding is not tested, but the clock
    // still runs down and opens the offer.
    if (!player || !bikeController)
        engine::Log::Warning("modes",
                             "CareerModeController on \"{}\" found no bike of the run; progress "
                             "stays at the start.",
                             GetObject().Name());
    // Needs player to be set already, because the checkpoints are measured from the rider's
    // position.
    if (currentLevel.careerLevelType == CareerLevelType::checkpoints) {
        SpawnCheckpoints();
        InitCheckpointUISprites();
    }
    const engine::Ref<CareerModeController> self(this);
    Invoke("EnableCareerTopBar", topBarDelay, [self] {
        if (self) self->EnableCareerTopBar();
    });
    Show(remainingTimeBGGO, true);
    AddListeners();
    // The label's authored place and colour are recorded before the first bonus moves and fades
    // it; PlayUpFade returns to them each time.
    if (engine::RectTransform* rect = checkpointBonusText ? checkpointBonusText->Rect() : nullptr)
        checkpointBonusOriginalPos = glm::vec3(rect->AnchoredPosition(), 0.0f);
    if (checkpointBonusText) checkpointBonusOriginalColor = checkpointBonusText->Color();
    isRunning = true;
    timeRemaining = currentLevel.levelStartingTime;
    ScaleTrafficDifficulty();
    GameEvents::Raise("level_started", {{"level", currentLevelIndex},
                                        {"shown", PrefsManager::currentFakeCareerLevel()},
                                        {"type", KindName(currentLevel.careerLevelType)},
                                        {"distance", static_cast<double>(currentLevel.distance)},
                                        {"time", static_cast<double>(timeRemaining)}});
}

bool CareerModeController::PickLevel() {
    if (careerLevels.empty()) {
        engine::Log::Error("modes",
                           "CareerModeController on \"{}\" has no career levels; the run goes on "
                           "without a clock or a goal.",
                           GetObject().Name());
        return false;
    }
    const int stored = PrefsManager::currentCareerLevel();
    const int count = static_cast<int>(careerLevels.size());
    currentLevelIndex = stored;
    // With ten levels the valid indices are 0 to 9, so a stored 10 or -1 plays level 0.
    if (stored < 0 || stored >= count) {
        // the stored value stays as it is: a later list may have that many levels again
        engine::Log::Warning("modes",
                             "The stored career level {} is outside the {} levels; level 0 is "
                             "played.",
                             stored, count);
        currentLevelIndex = 0;
    }
    currentLevel = careerLevels[static_cast<size_t>(currentLevelIndex)];
    // Opens the gate in OnFrame. It is set only once currentLevel holds a real entry.
    hasLevel = true;
    return true;
}

// Multiplies the pool's values in place, so it has to run once per run; a second call would
// compound the factors. At level 5 the gap is multiplied by 6/10 + 1.025 = 1.625 and the spike
// chance by 1.525, and both are capped at 1.
void CareerModeController::ScaleTrafficDifficulty() {
    Krel_TrafficPooling* pool = Krel_TrafficPooling::Instance();
    if (!pool) return;
    const auto level = static_cast<float>(PrefsManager::currentFakeCareerLevel());
    // the gap grows with the level about to be played, the spikes with the levels behind
    pool->trafficGapDifficulty =
        std::min(pool->trafficGapDifficulty * ((level + 1) / 10 + 1.025f), 1.0f);
    pool->spikeChanceAtMax = std::min(pool->spikeChanceAtMax * (level / 10 + 1.025f), 1.0f);
}

void CareerModeController::EnableCareerTopBar() {
    Show(careerModeGameplayCanvas, true);
}

// ---- the objective, checkpoints and their icons ----

engine::Task CareerModeController::ShowInitObjective() {
    // A distance level finishes this coroutine without waiting, leaving the text up and the slider
    // hidden. The other kind goes on to the timed swap.
    const bool distanceLevel = currentLevel.careerLevelType == CareerLevelType::distance;
    // The distance is in metres, so 2500 reads as "2.50" KMs.
    Write(objectiveText, distanceLevel ? fmt::format("RIDE {:.2f} KMs TO COMPLETE THE LEVEL!",
                                                     currentLevel.distance / 1000)
                                       : std::string("REACH ALL THE CHECKPOINTS!"));
    Show(objectiveText, true);
    Show(progressSlider, false);
    if (distanceLevel) co_return;
    const engine::Ref<CareerModeController> self(this);
    // The controller can be destroyed during the wait. The delay returns false when it was
    // cancelled, and from here on members are reached only through self, after both checks.
    const bool waited = co_await engine::Delay{objectiveSwapMs, taskCancel.Token()};
    if (!waited || !self) co_return;
    Show(self->progressSlider, true);
    Show(self->objectiveText, false);
}

void CareerModeController::SpawnCheckpoints() {
    const float startZ = RiderZ();
    const int count = currentLevel.numOfCheckpoints;
    for (int i = 0; i < count; ++i) {
        // Spaces the checkpoints evenly, with the last a full level distance from the start. From
        // z = 0, 3000 m and 4 checkpoints give 750, 1500, 2250 and 3000. A count of 0 never enters
        // the loop, so nothing is divided by zero.
        const float z =
            startZ + currentLevel.distance / static_cast<float>(count) * static_cast<float>(i + 1);
        if (!checkPointPrefab) break;
        engine::SceneObject& checkpoint =
            GetWorld().Instantiate(checkPointPrefab, {0.0f, 0.0f, z}, glm::quat(1, 0, 0, 0));
        checkpoints.emplace_back(checkpoint);
    }
    if (!checkPointPrefab && count > 0)
        engine::Log::Warning("modes",
                             "CareerModeController on \"{}\" has no checkpoint template; the "
                             "level is won at its distance alone.",
                             GetObject().Name());
    checkpointsReached = 0;
}

void CareerModeController::InitCheckpointUISprites() {
    Show(objectiveText, false);
    Show(progressSlider, true);
    total = careerLevels[static_cast<size_t>(currentLevelIndex)].numOfCheckpoints;
    // Also keeps the fraction below from dividing by zero when the level has no checkpoints.
    if (total <= 0 || !progressSlider || !checkpointUIIcon) return;
    for (int i = 0; i < total; ++i) {
        engine::SceneObject& icon =
            GetWorld().Instantiate(checkpointUIIcon, &progressSlider->GetObject());
        icon.SetActive(true);
        // An entry is added for every icon, even if it has no Image, so that index i here matches
        // checkpoint i. ReachCheckpoint tests the entry before colouring it.
        InstCheckpointIconsList.emplace_back(icon.GetComponent<engine::Image>());
        // Both operands are cast to float because integer division would give 0 for all but the
        // last icon. Four icons land at 0.25, 0.5, 0.75 and 1.
        if (auto* rect = icon.GetComponent<engine::RectTransform>())
            PositionIconAlongSlider(*rect, static_cast<float>(i + 1) / static_cast<float>(total));
    }
}

void CareerModeController::PositionIconAlongSlider(engine::RectTransform& icon,
                                                   float normalizedPosition) {
    // The place comes from the anchor alone, as a fraction of the slider's width. The zero offset
    // lets the icon keep its place at any slider size.
    icon.SetAnchor({normalizedPosition, 0.5f});
    icon.SetAnchoredPosition({0.0f, 0.0f});
    icon.sizeDelta = {50.0f, 50.0f};
}

// ---- progress, speeding, the combo and the clock ----

void CareerModeController::OnFrame() {
    if (!hasLevel) return;
    // Progress goes before the clock: if the finish is reached in the frame in which time runs
    // out, the win sets hasLevelCompleted and CountDownTimer opens no offer.
    UpdateProgress();
    CheckForSpeeding();
    ComboBannerState();
    CountDownTimer();
}

float CareerModeController::RiderZ() const {
    return player ? player->GetTransform().Position().z : 0.0f;
}

void CareerModeController::UpdateProgress() {
    if (hasLevelCompleted) return;
    const float z = RiderZ();
    // Clamped so that a rider behind z = 0 or past the finish keeps the slider between empty and
    // full. At 1500 of 3000 m it is 0.5.
    sliderValue = std::clamp(z / currentLevel.distance, 0.0f, 1.0f);
    if (progressSlider) progressSlider->SetValue(sliderValue);
    const bool checkpointLevel = currentLevel.careerLevelType == CareerLevelType::checkpoints;
    if ((checkpointLevel && Approximately(sliderValue, 1.0f)) || z >= currentLevel.distance) {
        EndLevel(true);
        return;
    }
    // the last checkpoint stands at the finish: reaching it wins, it pays no bonus
    if (checkpointLevel && checkpointsReached < static_cast<int>(checkpoints.size()) - 1)
        ReachCheckpoint();
}

void CareerModeController::ReachCheckpoint() {
    const engine::Ref<engine::SceneObject>& next =
        checkpoints[static_cast<size_t>(checkpointsReached)];
    if (!next) return;
    const float checkpointZ = next->GetTransform().Position().z;
    // Only the next checkpoint in order is tested. One at z = 750 counts while the rider is
    // strictly between 745 and 755.
    if (std::fabs(RiderZ() - checkpointZ) >= checkpointReach) return;
    // Taken before the counter goes up, since the icon belongs to the checkpoint just reached. The
    // event below reports the raised counter, so its index starts at 1, and its timeLeft includes
    // the bonus.
    const size_t index = static_cast<size_t>(checkpointsReached);
    if (index < InstCheckpointIconsList.size() && InstCheckpointIconsList[index])
        InstCheckpointIconsList[index]->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    ++checkpointsReached;
    Write(checkpointBonusText, fmt::format("+{}s", currentLevel.checkpointAdditionalTime));
    timeRemaining += static_cast<float>(currentLevel.checkpointAdditionalTime);
    PlayUpFade();
    GameEvents::Raise("checkpoint", {{"index", checkpointsReached},
                                     {"z", static_cast<double>(checkpointZ)},
                                     {"bonus", currentLevel.checkpointAdditionalTime},
                                     {"timeLeft", static_cast<double>(timeRemaining)}});
}

void CareerModeController::PlayUpFade() {
    engine::Text* label = checkpointBonusText.Get();
    engine::RectTransform* rect = label ? label->Rect() : nullptr;
    if (!rect) return;
    engine::Tweens::Kill(rect);  // a bonus still floating from the checkpoint before
    const glm::vec2 home(checkpointBonusOriginalPos);
    // Starts from the recorded place, not the current one, so checkpoints in quick succession
    // don't push the label higher each time.
    rect->SetAnchoredPosition(home);
    label->SetColor({glm::vec3(checkpointBonusOriginalColor), 1.0f});
    const engine::Ref<engine::Text> text(label);
    const glm::vec4 color = checkpointBonusOriginalColor;
    // The rise takes 2.5 s and the fade beside it 5 s, so the label hangs at the top while it
    // finishes fading. The completion handler captures copies and a Ref to the text, not this, so
    // it does not depend on the controller still existing.
    engine::Tweens::Sequence()
        .Append(engine::Tweens::MoveAnchoredY(*rect, home.y + bonusRise, bonusRiseTime))
        .Join(engine::Tweens::Fade(*label, 0.0f, bonusFadeTime))
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([text, home, color] {
            if (!text) return;
            if (engine::RectTransform* r = text->Rect()) r->SetAnchoredPosition(home);
            text->SetColor(color);
        });
}

void CareerModeController::CheckForSpeeding() {
    if (!bikeController || !speedingBanner) return;
    // The threshold is two thirds of GetMaxSpeed: with a maximum of 60 the banner appears above
    // 40.
    const bool speeding =
        bikeController->GetSpeedMs() > bikeController->GetMaxSpeed() * speedingFraction;
    if (speeding) {
        // The banner's active state doubles as the memory of whether a stretch is under way. The
        // timer restarts only when the banner comes on, so each stretch is timed from zero.
        if (!speedingBanner->ActiveSelf()) {
            speedingBanner->SetActive(true);
            speedingTimer = 0;
        }
        speedingTimer += engine::Time::DeltaTime();
        Write(speedingText, fmt::format("{:.2f}s", speedingTimer));
    } else if (speedingBanner->ActiveSelf()) {
        speedingBanner->SetActive(false);
        Write(speedingText, "0s");
    }
}

void CareerModeController::DoOnNearMiss() {
    const double now = engine::Time::GameTime();
    // A gap of exactly 2 s still continues the combo. Near misses at 10.0, 11.5 and 14.0 s count
    // 1, 2 and 1 and add 0.1, 0.2 and 0.1 s. The initial -999 makes the first one start a new
    // combo.
    if (now - previousNearMissTime > nearMissTimeThreshold) {
        nearMissCount = 1;
        Show(comboBanner, false);
    } else {
        ++nearMissCount;
    }
    previousNearMissTime = now;
    Write(comboText, fmt::format("x{}", nearMissCount));
    Show(comboBanner, true);
    score = static_cast<float>(nearMissCount) * comboStep;
    timeRemaining += *score;
}

void CareerModeController::ComboBannerState() {
    // Uses the same strict limit as DoOnNearMiss, so the banner goes away just when the next near
    // miss would start again at x1.
    if (engine::Time::GameTime() - previousNearMissTime > nearMissTimeThreshold && comboBanner &&
        comboBanner->ActiveSelf())
        comboBanner->SetActive(false);
}

void CareerModeController::CountDownTimer() {
    if (!isRunning) return;
    // Held at 0 so the text never shows a negative time. Both parts are rounded down: 75.4 s reads
    // 01:15, and the last second reads 00:00.
    timeRemaining = std::max(timeRemaining - engine::Time::DeltaTime(), 0.0f);
    minutes = static_cast<int>(std::floor(timeRemaining / 60));
    seconds = static_cast<int>(std::floor(std::fmod(timeRemaining, 60.0f)));
    Write(timerText, fmt::format("{:02}:{:02}", minutes, seconds));
    if (timeRemaining <= 0 && !hasLevelCompleted) {
        // Stopped before the offer opens; otherwise the next frame would find the clock at 0 again
        // and open another. RestoreRun starts it again.
        isRunning = false;
        OnTimerEnd();
    }
}

// ---- the offer and the revives ----

void CareerModeController::OnTimerEnd() {
    OpenOffer({"level", currentLevelIndex});
}

RunEndController::OfferRules CareerModeController::Rules() const {
    return {.yesClickedEvent = "CareerLevel_Timeout_Yes_Clicked",
            .diamondSpentEvent = "CareerLevel_Timeout_Yes_DiamondSpent",
            .noClickedEvent = "CareerLevel_Timeout_No_Clicked",
            .reviveType = RewardedAdType::ReviveCareer,
            .offerSeconds = reviveOfferSeconds,
            .resumeDelayMs = reviveResumeDelayMs,
            .countUpStartDelay = countUpStartDelay,
            .countUpLineDelay = countUpLineDelay};
}

void CareerModeController::RestoreRun() {
    ++revives;
    // CountDownTimer cleared this when time ran out, so without it the added seconds would never
    // count down. The coin cost is not taken here but in AfterReviveWait.
    isRunning = true;
    timeRemaining += reviveSeconds;
    if (SoundManager* sound = Sound()) sound->PlayBikeIdle();
    if (bikeController) bikeController->CareerModeCrash();
}

// ---- the level end and the count-ups ----

void CareerModeController::EndLevel(bool isSucces) {
    if (hasLevelCompleted) return;
    // Set before anything else, so a later call, from a win or a declined offer, can't pay out or
    // show results twice.
    hasLevelCompleted = true;
    if (bikeController) bikeController->StopGame();
    if (isSucces) {
        WinLevel();
    } else {
        FailLevel();
    }
    const int shown = PrefsManager::currentFakeCareerLevel();
    AnalyticsManager::SendDesignEvent(
        fmt::format("CareerLevel_{}{}", shown, isSucces ? "_Completed" : "Failed"));
    ShowInterstitial("level");
    if (SoundManager* sound = Sound()) sound->PlayMusicGameplay();
}

void CareerModeController::WinLevel() {
    if (SoundManager* sound = Sound()) sound->PlayMissionComplete();
    const int count = static_cast<int>(careerLevels.size());
    // from the level played: a stored level outside the list has played level 0
    PrefsManager::currentCareerLevel(currentLevelIndex < count - 1 ? currentLevelIndex + 1 : 0);
    PrefsManager::AddCurrentFakeCareerLevel(1);
    Write(levelNumText, TwoDigits(PrefsManager::currentFakeCareerLevel()));
    // Read before UpdateRewardTexts, which may add diamonds; the event below reports the
    // difference. That call also sets the totalReward the event sends.
    const int diamondsBefore = PrefsManager::numOfDiamonds();
    UpdateRewardTexts();
    const engine::Ref<CareerModeController> self(this);
    Invoke("ShowLevelNum", levelNumDelay, [self] {
        if (self) self->ShowLevelNum();
    });
    Show(levelEndCanvas, true);
    if (levelEndCanvasAnimationComponent)
        levelEndCanvasAnimationComponent->Play(levelCompleteAnimName);
    GameEvents::Raise("level_won", {{"level", currentLevelIndex},
                                    {"shown", PrefsManager::currentFakeCareerLevel()},
                                    {"timeLeft", static_cast<double>(timeRemaining)},
                                    {"total", currentLevel.TotalReward()},
                                    {"coins", totalReward},
                                    {"diamonds", PrefsManager::numOfDiamonds() - diamondsBefore},
                                    {"revives", revives}});
}

void CareerModeController::FailLevel() {
    Show(levelEndVictoryTitle, false);
    Show(levelEndTimeoutTitle, true);
    Show(levelCompleteTitleGO, false);
    Show(levelEndCanvas, true);
    if (levelEndCanvasAnimationComponent) levelEndCanvasAnimationComponent->Play(levelFailAnimName);
    // A failure pays no coins and leaves the stored level as it was.
    Write(totalRewardText, "0");
    GameEvents::Raise("level_failed", {{"level", currentLevelIndex},
                                       {"shown", PrefsManager::currentFakeCareerLevel()},
                                       {"revives", revives}});
}

void CareerModeController::UpdateRewardTexts() {
    const CareerLevel& l = currentLevel;
    const int sum = l.TotalReward();
    // The count-up is given the full sum, while the wallet receives the sum less the revive cost.
    // With a sum of 300 and two revives at 5 coins each, 290 is paid; a cost above the sum pays 0.
    CountUpRewards(sum, {.distanceReward = l.distanceReward,
                         .speedingReward = l.speedingReward,
                         .retrogradeReward = l.retrogradeReward,
                         .overtakeReward = l.overtakeReward});
    // revives cost coins of this win only, never coins already in the wallet
    totalReward = std::max(sum - crashDeductionCoins, 0);
    PrefsManager::AddNumOfCoins(totalReward);
    // Tests the clock as it stands at the win, so seconds from checkpoints, near misses and
    // revives help to reach the 35.
    if (timeRemaining >= earlyCompletionTime) PrefsManager::AddNumOfDiamonds(earlyCompletionReward);
}

void CareerModeController::ShowLevelNum() {
    const int level = PrefsManager::currentFakeCareerLevel();
    // The saturating add avoids overflow at the lowest int, and the maximum keeps the result from
    // going below 0. Level 12 gives 11, and level 0 gives 0.
    previousLevel = std::max(SaturatingAdd(level, -1), 0);
    Write(levelNumText, TwoDigits(level));
    Write(previousLevelNumText, TwoDigits(previousLevel));
    for (const engine::Ref<engine::Text>& label : {levelNumText, previousLevelNumText}) {
        engine::RectTransform* rect = label ? label->Rect() : nullptr;
        if (!rect) continue;
        // The target is relative to where each label stands, so both roll up together by the same
        // amount. A second call would move them further.
        engine::Tweens::MoveAnchoredY(*rect, rect->AnchoredPosition().y + levelNumRise,
                                      levelNumRiseTime);
    }
}

}  // namespace game
