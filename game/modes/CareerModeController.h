#pragma once
// The rules of a career level: a timed ride to the level's distance, with checkpoints that add
// seconds on checkpoint levels, a near-miss combo that adds tenths, the speeding banner, and at
// the end the revive offer (10 seconds of real time; one diamond or a rewarded video buys 19
// seconds for 5 coins of the reward) or the results panel with its count-ups.
//
//   Starting --2.5 s--> Running --distance reached--> Won (next level, rewards)
//                          |
//                          +--clock at 0--> Offer --diamond or video--> Reviving --2.5 s--> Running
//                                             |
//                                             +--decline or countdown end--> Failed
//
// Won and Failed leave through Home or Continue to the menu. The offer, the revives, the
// count-ups and the exits are RunEndController's, and so are the fields of the offer and the
// results panel (timeoutCanvas, the reward lines, the buttons); what a revive and the level's
// end mean for a career is here.
//
// Sections of the .cpp: lifecycle and start; the objective, checkpoints and their icons;
// progress, speeding, the combo and the clock; the offer and the revives; the level end and the
// count-ups.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
#include "game/core/CareerLevel.h"
#include "game/modes/RunEndController.h"

namespace engine {
class AnimationPlayer;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace game {

class CareerModeController : public RunEndController {
  public:
    // ---- Scene references of the ride: shown, hidden or written, never owned ----
    engine::Template checkPointPrefab;  ///< placed on the road per checkpoint
    engine::Ref<engine::SceneObject> careerModeGameplayCanvas;  ///< top bar, shown 2.5 s in
    engine::Ref<engine::SceneObject> remainingTimeBGGO;         ///< back of the clock
    std::vector<CareerLevel> careerLevels;  ///< indexed by the stored current career level
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Text> timerText;  ///< "mm:ss"
    engine::Ref<engine::Slider> progressSlider;
    engine::Template checkpointUIIcon;  ///< copied onto the slider per checkpoint
    engine::Ref<engine::SceneObject> speedingBanner;
    engine::Ref<engine::Text> speedingText;
    engine::Ref<engine::SceneObject> comboBanner;
    engine::Ref<engine::Text> comboText;
    engine::Ref<engine::Text> checkpointBonusText;  ///< floats up at a checkpoint

    // ---- Scene references of the level end ----
    engine::Ref<engine::SceneObject> levelEndCanvas;
    engine::Ref<engine::AnimationPlayer> levelEndCanvasAnimationComponent;
    std::string levelCompleteAnimName = "CareerLevelCompleteAnim1";
    std::string levelFailAnimName = "CareerLevelFailAnim1";
    engine::Ref<engine::SceneObject> levelCompleteTitleGO;
    engine::Ref<engine::Text> previousLevelNumText;  ///< rolls up out of view after a win
    engine::Ref<engine::Text> levelNumText;          ///< rolls up into view after a win

    // ---- Tuning ----
    float nearMissTimeThreshold = 2;  ///< s, longest gap between two near misses of one combo
    int crashDeduction = 5;           ///< coins off the win reward per revive
    int earlyCompletionReward = 1;    ///< diamonds for a win with earlyCompletionTime left
    static constexpr float earlyCompletionTime = 35;     ///< s left on the clock
    static constexpr float topBarDelay = 2.5f;           ///< game s from start to the top bar
    static constexpr int objectiveSwapMs = 2000;         ///< real ms the objective line shows
    static constexpr float checkpointReach = 5;          ///< m either side of a checkpoint's z
    static constexpr float speedingFraction = 1 / 1.5f;  ///< of top speed
    static constexpr float comboStep = 0.1f;             ///< s per near miss of the combo
    static constexpr int reviveOfferSeconds = 10;        ///< real s the offer stays open
    static constexpr float reviveSeconds = 19;           ///< s a revive puts on the clock
    static constexpr int reviveResumeDelayMs = 2500;     ///< real ms from a revive to riding
    static constexpr float bonusRise = 200, bonusRiseTime = 2.5f, bonusFadeTime = 5;
    static constexpr float levelNumDelay = 2;  ///< game s from a win to the level number roll
    static constexpr float levelNumRise = 46.7f, levelNumRiseTime = 0.75f;
    static constexpr float countUpStartDelay = 2.0f;  ///< real s before the total counts up
    static constexpr float countUpLineDelay = 1.0f;   ///< real s before each reward line

    // ---- Running state ----
    CareerLevel currentLevel;
    int currentLevelIndex = 0;  ///< the entry of careerLevels being played
    int checkpointsReached = 0;
    bool hasLevelCompleted = false;
    engine::Ref<engine::SceneObject> player;
    float timeRemaining = 0;  ///< s on the clock
    bool isRunning = false;   ///< the clock counts
    int minutes = 0, seconds = 0;
    float sliderValue = 0;
    glm::vec3 checkpointBonusOriginalPos{0.0f};
    glm::vec4 checkpointBonusOriginalColor{1.0f};
    float speedingTimer = 0;  ///< s of the current speeding stretch
    std::vector<engine::Ref<engine::Image>> InstCheckpointIconsList;
    int total = 0;  ///< checkpoint icons on the slider
    int nearMissCount = 0;
    double previousNearMissTime = -999;  ///< game s of the last near miss
    /// Seconds the latest near miss put on the clock; the near-miss popup shows it.
    inline static engine::StaticValue<float> score{0.0f};
    std::vector<engine::Ref<engine::SceneObject>> checkpoints;  ///< placed, in order along z
    int crashDeductionCoins = 0;  ///< crashDeduction per revive of this run
    int previousLevel = 0;
    int revives = 0;

    // ---- Calls from the run ----
    /// One near miss: extends or starts the combo and puts its seconds on the clock. Runs
    /// before the near miss's popup, which reads `score`.
    void DoOnNearMiss();
    /// The clock reached 0 before the level ended: stop the bike and open the offer.
    void OnTimerEnd();
    /// Ends the level once: a win advances the career and pays out, a failure pays nothing.
    void EndLevel(bool isSucces);
    void OnTimeoutEnd() { EndLevel(false); }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;

  protected:
    OfferRules Rules() const override;
    void EndAfterOffer() override { EndLevel(false); }
    bool HasRunEnded() const override { return hasLevelCompleted; }
    /// Puts reviveSeconds on the clock and restores the bike.
    void RestoreRun() override;
    /// The revive's cost, taken from the win's reward.
    void AfterReviveWait() override { crashDeductionCoins += crashDeduction; }

  private:
    // start
    bool PickLevel();
    engine::Task ShowInitObjective();
    void SpawnCheckpoints();
    void InitCheckpointUISprites();
    static void PositionIconAlongSlider(engine::RectTransform& icon, float normalizedPosition);
    void EnableCareerTopBar();
    void ScaleTrafficDifficulty();
    // every frame
    void UpdateProgress();
    void ReachCheckpoint();
    void PlayUpFade();
    void CheckForSpeeding();
    void ComboBannerState();
    void CountDownTimer();
    // the level end
    void WinLevel();
    void FailLevel();
    void UpdateRewardTexts();
    void ShowLevelNum();
    float RiderZ() const;

    bool hasLevel = false;  // a level was picked; without one the controller stays idle
};

}  // namespace game
