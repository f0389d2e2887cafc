#pragma once
// The rules of an endless run: the score (distance ridden plus near-miss points) and the stored
// best score, the revive offer a crash opens (10 seconds of real time; one diamond or a rewarded
// video), and the results panel with its count-ups and the exits to the menu.
//
//   Riding --crash--> Offer --diamond or video--> Reviving --2.5 s--> Riding
//                       |
//                       +--decline or countdown end--> Ended (results; Home/Continue -> menu)
//
// Sections of the .cpp: lifecycle and start; score; crash and the offer; revives; end of the
// run and the count-ups; exits.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/core/Task.h"
#include "game/ads/RewardedAdType.h"
#include "game/modes/EndlessRewards.h"
#include "game/modes/EndlessTimings.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class BikeController;

class EndlessModeController : public engine::Component {
  public:
    // ---- Scene references: shown, hidden or written, never owned ----
    engine::Ref<engine::SceneObject> endlessGameplayCanvas;  ///< in-run overlay, shown at start
    engine::Ref<engine::SceneObject> levelCompleteCanvas;    ///< results panel
    engine::Ref<engine::SceneObject> timeoutCanvas;          ///< the revive offer
    engine::Ref<engine::SceneObject> highscoreBGGO;          ///< back of the score display
    engine::Ref<engine::Text> totalRewardText;
    engine::Ref<engine::Text> distanceRewardText;
    engine::Ref<engine::Text> speedingRewardText;
    engine::Ref<engine::Text> retrogradeRewardText;
    engine::Ref<engine::Text> overtakeRewardText;
    engine::Ref<engine::Text> highscoreText;       ///< the current run's score, not the best
    engine::Ref<engine::Text> timeoutCounterText;  ///< the offer's countdown digits
    engine::Ref<engine::Button> timeoutYesButton;  ///< revive for one diamond
    engine::Ref<engine::Button> timeoutNoButton;   ///< decline
    engine::Ref<engine::Button> continueButton;    ///< results: to mode selection
    engine::Ref<engine::Button> homeButton;        ///< results: to the main menu
    engine::Ref<engine::SceneObject> levelEndVictoryTitle;
    engine::Ref<engine::SceneObject> levelEndTimeoutTitle;
    engine::Ref<engine::Button> getNowButton;  ///< revive by rewarded video
    // The results panel's score lines: this run's score, the best score, and the badge shown
    // when the run beat the best it started with.
    engine::Ref<engine::Text> runScoreText;
    engine::Ref<engine::Text> bestScoreText;
    engine::Ref<engine::SceneObject> newBestBadge;

    // ---- Tuning ----
    EndlessTimings timings;  ///< the revive offer and the count-ups; the scene sets it
    EndlessRewards rewards;  ///< coins per tally of the run; the scene sets it
    static constexpr int menuSceneIndex = 1;
    static constexpr float menuLoadingSpeed = 3.0f;

    // ---- Running state ----
    bool hasLevelEnded = false;
    engine::Ref<BikeController> bikeController;
    float startZ = 0;  ///< m, the rider's world z at start
    int currentScore = 0;
    int savedHighScore = 0;  ///< the best score known to this run
    int startHighScore = 0;  ///< the best score when the run started
    int distanceScore = 0;   ///< whole metres ridden since start, never below 0
    /// Near-miss points of the current run; class-wide, reset by the start sequence.
    inline static engine::StaticValue<int> bonusScore{0};
    engine::RoutineHandle timeoutCoroutine;
    int timeoutRemainingTime = 0;  ///< s left on the revive countdown
    int totalReward = 0;           ///< coins added when the run ends
    // Filled from the run's tallies as the run ends (rewards), then counted up on the panel.
    int distanceReward = 0;
    int speedingReward = 0;
    int overtakeReward = 0;
    int retrogradeReward = 0;

    /// Whether the revive offer is open (from the crash until a revive, a decline or its end).
    bool IsOfferOpen() const { return offerOpen; }

    // ---- Calls from the run ----
    /// Adds a near miss's points to the run's score.
    static void AddBonusScore(int value);
    /// The bike crashed in an endless run: stop it and open the revive offer.
    void OnCrashed();
    /// A rewarded ad was watched; revives only for ReviveEndless while the offer is open.
    void ClaimRevive(RewardedAdType rewardedAdType);

    // ---- Button handlers ----
    void OnTimeoutYesClicked();
    void OnTimeoutNoClicked();
    void OnGetNowClicked();
    void OnHomeClicked();
    void OnContinueClicked();
    void OnTimeoutEnd() { EndLevel(); }

    /// Ends the run once: the results panel, its count-ups, the coins, an interstitial.
    void EndLevel();
    /// Sums the rewards, starts the five count-ups and adds the coins.
    void UpdateRewardTexts();
    /// The four reward amounts from the rider's tallies, at the rates of `rewards`.
    void FillRewards();
    /// Counts `label` up from 0 to `targetCoins` in about two seconds of game time, after
    /// `delay` real seconds. `currentDisplayCoins` is not used: every count starts at 0.
    engine::Routine ScoreIncrease(int targetCoins, engine::Ref<engine::Text> label,
                                  int currentDisplayCoins, float delay);

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override { UpdateScore(); }
    void OnDestroy() override;

  private:
    void StartRun();
    void ScaleTrafficDifficulty();
    void AddListeners();
    void UpdateScore();
    void ShowRunScores();
    engine::Routine IeTimeoutTimer();
    /// Closes the offer and restores the bike; it rides again timings.reviveResumeDelayMs later.
    engine::Task Revive(std::string_view kind);
    void LoadMenu();

    bool offerOpen = false;
    int shownScore = 0;                       // the score highscoreText shows
    engine::CancellationSource reviveCancel;  // cancelled when the controller goes
};

}  // namespace game
