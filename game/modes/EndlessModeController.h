#pragma once
// The rules of an endless run: the score (distance ridden plus near-miss points) and the stored
// best score, the revive offer a crash opens (10 seconds of real time; one diamond or a rewarded
// video), and the results panel with its count-ups and the exits to the menu.
//
//   Riding --crash--> Offer --diamond or video--> Reviving --2.5 s--> Riding
//                       |
//                       +--decline or countdown end--> Ended (results; Home/Continue -> menu)
//
// The offer, the revives, the count-ups and the exits are RunEndController's, and so are the
// fields of the offer and the results panel (timeoutCanvas, the reward lines, the buttons).
//
// Sections of the .cpp: lifecycle and start; score; the crash and what the offer leaves to the
// mode; end of the run.

#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "game/modes/EndlessRewards.h"
#include "game/modes/EndlessTimings.h"
#include "game/modes/RunEndController.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class EndlessModeController : public RunEndController {
  public:
    // ---- Scene references: shown, hidden or written, never owned ----
    engine::Ref<engine::SceneObject> endlessGameplayCanvas;  ///< in-run overlay, shown at start
    engine::Ref<engine::SceneObject> levelCompleteCanvas;    ///< results panel
    engine::Ref<engine::SceneObject> highscoreBGGO;          ///< back of the score display
    engine::Ref<engine::Text> highscoreText;  ///< the current run's score, not the best
    // The results panel's score lines: this run's score, the best score, and the badge shown
    // when the run beat the best it started with.
    engine::Ref<engine::Text> runScoreText;
    engine::Ref<engine::Text> bestScoreText;
    engine::Ref<engine::SceneObject> newBestBadge;

    // ---- Tuning ----
    EndlessTimings timings;  ///< the revive offer and the count-ups; the scene sets it
    EndlessRewards rewards;  ///< coins per tally of the run; the scene sets it

    // ---- Running state ----
    bool hasLevelEnded = false;
    float startZ = 0;  ///< m, the rider's world z at start
    int currentScore = 0;
    int savedHighScore = 0;  ///< the best score known to this run
    int startHighScore = 0;  ///< the best score when the run started
    int distanceScore = 0;   ///< whole metres ridden since start, never below 0
    /// Near-miss points of the current run; class-wide, reset by the start sequence.
    inline static engine::StaticValue<int> bonusScore{0};
    // Filled from the run's tallies as the run ends (rewards), then counted up on the panel.
    int distanceReward = 0;
    int speedingReward = 0;
    int overtakeReward = 0;
    int retrogradeReward = 0;

    // ---- Calls from the run ----
    /// Adds a near miss's points to the run's score.
    static void AddBonusScore(int value);
    /// The bike crashed in an endless run: stop it and open the revive offer.
    void OnCrashed();
    void OnTimeoutEnd() { EndLevel(); }

    /// Ends the run once: the results panel, its count-ups, the coins, an interstitial.
    void EndLevel();
    /// Sums the rewards, starts the five count-ups and adds the coins.
    void UpdateRewardTexts();
    /// The four reward amounts from the rider's tallies, at the rates of `rewards`.
    void FillRewards();

    void OnStart() override;
    void OnFrame() override { UpdateScore(); }

  protected:
    OfferRules Rules() const override;
    void EndAfterOffer() override { EndLevel(); }
    bool HasRunEnded() const override { return hasLevelEnded; }
    void RestoreRun() override;

  private:
    void StartRun();
    void ScaleTrafficDifficulty();
    void UpdateScore();
    void ShowRunScores();

    int shownScore = 0;  // the score highscoreText shows
};

}  // namespace game
