#pragma once
// The end of a career level or an endless run, the part both mode controllers share: the revive
// offer (a countdown of real seconds; one diamond or a rewarded video buys the run back, and
// declining or the countdown's end ends it), the revive itself (the race countdown, the bike
// restored where it stands and riding again a moment later), the results panel's five
// count-ups, the interstitial and the two exits to the menu.
//
//   (the mode opens it) Offer --diamond or video--> Reviving --resume delay--> back to the run
//                         |
//                         +--decline or countdown end--> the mode's end of the run
//
// What the end means stays with each mode, through the hooks at the bottom: which design events
// the offer sends and which rewarded ad revives, what a revive gives back (the career's clock),
// and what ending the run does (a failed level, an endless run's results).

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/ads/RewardedAdType.h"
#include "game/core/GameEvents.h"
#include "game/modes/RewardLines.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class BikeController;

class RunEndController : public engine::Component {
  public:
    // ---- Scene references of the offer and the results: shown, hidden or written ----
    engine::Ref<engine::SceneObject> timeoutCanvas;  ///< the revive offer
    engine::Ref<engine::Text> timeoutCounterText;    ///< the offer's countdown digits
    engine::Ref<engine::Button> timeoutYesButton;    ///< revive for one diamond
    engine::Ref<engine::Button> timeoutNoButton;     ///< decline
    engine::Ref<engine::Button> getNowButton;        ///< revive by rewarded video
    engine::Ref<engine::Button> continueButton;      ///< results: to mode selection
    engine::Ref<engine::Button> homeButton;          ///< results: to the main menu
    engine::Ref<engine::SceneObject> levelEndVictoryTitle;
    engine::Ref<engine::SceneObject> levelEndTimeoutTitle;
    engine::Ref<engine::Text> totalRewardText;
    engine::Ref<engine::Text> distanceRewardText;
    engine::Ref<engine::Text> speedingRewardText;
    engine::Ref<engine::Text> retrogradeRewardText;
    engine::Ref<engine::Text> overtakeRewardText;

    static constexpr int menuSceneIndex = 1;
    static constexpr float menuLoadingSpeed = 3.0f;

    // ---- Running state ----
    engine::Ref<BikeController> bikeController;  ///< the run's bike, found at start
    engine::RoutineHandle timeoutCoroutine;
    int timeoutRemainingTime = 0;  ///< s left on the offer's countdown
    int totalReward = 0;           ///< coins the end of the run added

    /// Whether the revive offer is open (from its opening until a revive, a decline or its end).
    bool IsOfferOpen() const { return offerOpen; }

    /// A rewarded ad was watched; revives only for this mode's revive while the offer is open.
    void ClaimRevive(RewardedAdType rewardedAdType);

    // ---- Button handlers ----
    void OnTimeoutYesClicked();
    void OnTimeoutNoClicked();
    void OnGetNowClicked();
    void OnHomeClicked();
    void OnContinueClicked();

    /// Counts `label` up from 0 to `targetCoins` in about two seconds of game time, after
    /// `delay` real seconds. `currentDisplayCoins` is not used: every count starts at 0.
    engine::Routine ScoreIncrease(int targetCoins, engine::Ref<engine::Text> label,
                                  int currentDisplayCoins, float delay);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    /// What the two modes' offers and results differ in.
    struct OfferRules {
        std::string_view yesClickedEvent;    ///< design event of the diamond revive button
        std::string_view diamondSpentEvent;  ///< design event of a diamond revive going ahead
        std::string_view noClickedEvent;     ///< design event of the decline
        RewardedAdType reviveType;           ///< the rewarded ad that revives this mode
        int offerSeconds;                    ///< real s the offer stays open
        int resumeDelayMs;                   ///< real ms from a revive to riding
        float countUpStartDelay;             ///< real s before the total counts up
        float countUpLineDelay;              ///< real s before each reward line counts up
    };

    /// Wires the five buttons of the offer and the results, in that order: Continue, Home, Yes,
    /// No, Watch a video.
    void AddListeners();
    /// Stops the bike and opens the offer with its countdown; "revive_offer" reports `reported`
    /// and the offer's seconds.
    void OpenOffer(EventField reported);
    /// Starts the five count-ups of the results panel: `total` on the total line, then each
    /// of `lines` on its own.
    void CountUpRewards(int total, const RewardLines& lines);
    /// The interstitial at the end of the run; without an ads manager, one log line that names
    /// `after`.
    static void ShowInterstitial(std::string_view after);

    /// Cancelled when the controller goes: the revive's wait and any task of the mode's own.
    engine::CancellationSource taskCancel;

    // ---- What each mode decides ----
    virtual OfferRules Rules() const = 0;
    /// The offer was declined or ran out: end the run.
    virtual void EndAfterOffer() = 0;
    /// Whether the run has ended (a late revive then does not ride on).
    virtual bool HasRunEnded() const = 0;
    /// The mode's own steps of a revive, once the offer has closed and the race countdown
    /// started: restore the bike where it stands and whatever else the revive gives back.
    virtual void RestoreRun() = 0;
    /// The revive's wait is over, before the bike rides on.
    virtual void AfterReviveWait() {}

  private:
    engine::Routine IeTimeoutTimer();
    void CloseOffer();
    /// Closes the offer and restores the run; the bike rides again Rules().resumeDelayMs later.
    engine::Task Revive(std::string_view kind, bool spendDiamond);
    void LoadMenu();

    bool offerOpen = false;
};

}  // namespace game
