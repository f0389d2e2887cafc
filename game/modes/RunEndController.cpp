/*
 * Takes a stopped run through its revive offer to either a revival or its end, then handles the
 * results' count-ups and the way out to the menu. OpenOffer starts a countdown routine, and a
 * button, a watched ad or the countdown's end settles the offer. Both ways to revive check
 * offerOpen and meet in Revive, which clears it at once and checks it again before the bike
 * resumes. Declining and running out both close the panel and hand over to the mode's
 * EndAfterOffer.
 */
#include "game/modes/RunEndController.h"

// Sections: lifecycle; the offer; revives; the results; exits.

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/ads/AdsManager.h"
#include "game/ads/Data_Quen.h"
#include "game/ads/RewardedCaller.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameConstants.h"
#include "game/core/Pell_Loading.h"
#include "game/core/PrefsManager.h"
#include "game/core/ReferencesManager.h"
#include "game/core/StartingCountdownManager.h"
#include "game/modes/ReviveOfferTimer.h"
#include "game/modes/RewardCountUp.h"
#include "game/rider/BikeController.h"
#include "game/services/AnalyticsManager.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

// A reference that is not set in the scene is skipped, so a panel may lack a button without
// breaking the others.
void Listen(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    if (button) button->AddListener(std::move(handler));
}

}  // namespace

// ---- lifecycle ----

void RunEndController::OnEnable() {
    const engine::Ref<RunEndController> self(this);
    // The subscription is keyed by `this`, which is how OnDisable finds it again. The handler
    // holds a Ref and tests it before calling.
    Data_Quen::onRewardedAdWatched.Add(this, [self](RewardedAdType type) {
        if (self) self->ClaimRevive(type);
    });
}

void RunEndController::OnDisable() {
    Data_Quen::onRewardedAdWatched.Remove(this);
}

void RunEndController::OnDestroy() {
    // Ends the wait inside Revive early; its `waited` check then returns before any member is
    // touched.
    taskCancel.Cancel();
}

void RunEndController::AddListeners() {
    const engine::Ref<RunEndController> self(this);
    // Turns a member function into a click handler that does nothing once the controller is gone,
    // so the buttons need no unlistening here.
    auto call = [self](void (RunEndController::*handler)()) {
        return [self, handler] {
            if (self) (self.Get()->*handler)();
        };
    };
    Listen(continueButton, call(&RunEndController::OnContinueClicked));
    Listen(homeButton, call(&RunEndController::OnHomeClicked));
    Listen(timeoutYesButton, call(&RunEndController::OnTimeoutYesClicked));
    Listen(timeoutNoButton, call(&RunEndController::OnTimeoutNoClicked));
    Listen(getNowButton, call(&RunEndController::OnGetNowClicked));
}

// ---- the offer ----

void RunEndController::OpenOffer(EventField reported) {
    Show(timeoutCanvas, true);
    offerOpen = true;
    // An earlier countdown has to stop first, or two would run at once and the older one could end
    // the run while the new offer is still open.
    if (timeoutCoroutine) StopRoutine(timeoutCoroutine);
    timeoutCoroutine = StartRoutine(IeTimeoutTimer());
    if (bikeController) bikeController->StopGame();
    GameEvents::Raise("revive_offer", {reported, {"seconds", Rules().offerSeconds}});
    StartRoutine(
        ReviveOfferTimer::AnnounceShown(ReviveOfferTimer::EntranceDelay(timeoutCanvas), offerOpen));
}

engine::Routine RunEndController::IeTimeoutTimer() {
    return ReviveOfferTimer::Countdown(Rules().offerSeconds, timeoutCounterText,
                                       timeoutRemainingTime, [this] {
                                           // Closing comes before the mode's end step, so
                                           // EndAfterOffer already sees the panel hidden and
                                           // IsOfferOpen() false.
                                           CloseOffer();
                                           EndAfterOffer();
                                       });
}

void RunEndController::CloseOffer() {
    Show(timeoutCanvas, false);
    offerOpen = false;
}

void RunEndController::OnTimeoutNoClicked() {
    CloseOffer();
    EndAfterOffer();
    AnalyticsManager::SendDesignEvent(Rules().noClickedEvent);
}

// ---- revives ----

void RunEndController::OnTimeoutYesClicked() {
    const OfferRules rules = Rules();
    // Sent before the checks, so it counts clicks, including those that buy nothing;
    // diamondSpentEvent below counts only the revives that go ahead.
    AnalyticsManager::SendDesignEvent(rules.yesClickedEvent);
    if (!offerOpen) return;
    // Without a diamond the offer stays open and its countdown keeps running, so the player can
    // still pick the video or decline.
    if (PrefsManager::numOfDiamonds() <= 0) {
        static constexpr std::string_view message = "Not Enough Diamonds!";
        engine::Toast::Show(message);
        GameEvents::Raise("toast", {{"text", message}});
        return;
    }
    AnalyticsManager::SendDesignEvent(rules.diamondSpentEvent);
    Revive("diamond", true);
}

// Only asks for the video. The revive itself comes later through onRewardedAdWatched and
// ClaimRevive, so the offer is left as it is here.
void RunEndController::OnGetNowClicked() {
    // with no ads manager no video plays, and the offer keeps waiting
    if (!RewardedCaller::Request(Rules().reviveType))
        engine::Log::Info("ads",
                          "There is no ads manager; the rewarded video for a revive is not shown.");
    AnalyticsManager::SendDesignEvent("FreeCoins_MainMenu_GetNow_Clicked");
}

void RunEndController::ClaimRevive(RewardedAdType rewardedAdType) {
    // a completion meant for another panel, or one arriving after the offer closed, is not ours
    if (rewardedAdType != Rules().reviveType || !offerOpen) return;
    GameEvents::Raise("reward", {{"type", Name(rewardedAdType)}});
    Revive("rewarded_video", false);
}

engine::Task RunEndController::Revive(std::string_view kind, bool spendDiamond) {
    // Cleared before anything else: a second click or a late ad completion then fails its
    // offerOpen check, and one offer cannot revive twice or cost two diamonds.
    offerOpen = false;
    // Left running, the countdown would reach its end during the revive and call EndAfterOffer on
    // a run that was just bought back.
    StopRoutine(timeoutCoroutine);
    GameEvents::Raise("revive", {{"by", kind}});
    ReferencesManager* registry = ReferencesManager::Instance();
    if (StartingCountdownManager* countdown =
            registry ? registry->startingCountdownManager.Get() : nullptr)
        countdown->StartRaceCountdown();
    Show(timeoutCanvas, false);
    if (spendDiamond) PrefsManager::AddNumOfDiamonds(-1);
    // The mode's restoring comes before the wait, while the bike is still stopped; only ResumeGame
    // is held back until after it.
    RestoreRun();
    // The controller can be destroyed during the wait, so everything after the co_await goes
    // through this reference and not through `this`.
    const engine::Ref<RunEndController> self(this);
    const bool waited = co_await engine::Delay{Rules().resumeDelayMs, taskCancel.Token()};
    if (!waited || !self) co_return;
    self->AfterReviveWait();
    // the stopped bike can still be hit, or the clock run out, while it waits: that new offer
    // keeps it stopped
    if (self->offerOpen || self->HasRunEnded()) co_return;
    if (self->bikeController) self->bikeController->ResumeGame();
}

// ---- the results ----

void RunEndController::CountUpRewards(int total, const RewardLines& lines) {
    const OfferRules rules = Rules();
    // The five routines run side by side, each with its own wait. The total is the caller's figure
    // and is not summed from `lines` here.
    StartRoutine(ScoreIncrease(total, totalRewardText, 0, rules.countUpStartDelay));
    StartRoutine(
        ScoreIncrease(lines.distanceReward, distanceRewardText, 0, rules.countUpLineDelay));
    StartRoutine(
        ScoreIncrease(lines.speedingReward, speedingRewardText, 0, rules.countUpLineDelay));
    StartRoutine(
        ScoreIncrease(lines.retrogradeReward, retrogradeRewardText, 0, rules.countUpLineDelay));
    StartRoutine(
        ScoreIncrease(lines.overtakeReward, overtakeRewardText, 0, rules.countUpLineDelay));
}

// Only builds the routine; nothing counts until the caller passes it to StartRoutine.
engine::Routine RunEndController::ScoreIncrease(int targetCoins, engine::Ref<engine::Text> label,
                                                int /*currentDisplayCoins*/, float delay) {
    return RewardCountUp::Count(targetCoins, std::move(label), delay);
}

void RunEndController::ShowInterstitial(std::string_view after) {
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitial();
    else
        engine::Log::Info(
            "ads", "There is no ads manager; the interstitial after the {} is not shown.", after);
}

// ---- exits ----

void RunEndController::OnHomeClicked() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
    LoadMenu();
}

void RunEndController::OnContinueClicked() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
    // Set before the load begins. This flag is the one difference between leaving by Continue and
    // leaving by Home.
    GameConstants::isOpenModeSelection = true;
    LoadMenu();
}

void RunEndController::LoadMenu() {
    Pell_Loading::LoadThroughPanel(GetWorld(), menuSceneIndex, menuLoadingSpeed);
}

}  // namespace game
