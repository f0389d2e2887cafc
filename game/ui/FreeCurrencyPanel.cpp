/*
 * Runs a rewarded-ad pop-up from opening to payout. Asking for the ad and being paid are separate
 * paths: the get-now button only files a request, and the grant comes later through Data_Quen's
 * watched event, filtered by type. The balance is stored at once, and the effect and count-up that
 * follow only change what is displayed. Opening locks the menu buttons, and they are unlocked only
 * after the hide clip has had its time.
 */
#include "game/ui/FreeCurrencyPanel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiParticleEmitter.h"
#include "game/ads/Data_Quen.h"
#include "game/ads/RewardedCaller.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppmetricaAnalytics.h"
#include "game/ui/MainMenuManager.h"

namespace game {
namespace {

void Listen(const engine::Ref<engine::Button>& button, std::function<void()> listener) {
    if (button) button->AddListener(std::move(listener));
}

void Interactable(const engine::Ref<engine::Button>& button, bool value) {
    if (button) button->SetInteractable(value);
}

SoundManager* Sound() {
    return SoundManager::Instance();
}

}  // namespace

// OpenButton() is virtual, so the twin decides which menu button opens this panel. It is asked
// here rather than in the constructor, where the derived override could not be reached yet.
void FreeCurrencyPanel::OnStart() {
    Listen(closeButton, [this] { Close(); });
    Listen(OpenButton(), [this] { Open(); });
    Listen(getNowButton, [this] { OnGetNowClicked(); });
}

// The listener captures a bare this and is keyed by it, so OnDisable has to remove it before the
// component goes away.
void FreeCurrencyPanel::OnEnable() {
    Data_Quen::onRewardedAdWatched.Add(this, [this](RewardedAdType type) { GiveReward(type); });
}

void FreeCurrencyPanel::OnDisable() {
    Data_Quen::onRewardedAdWatched.Remove(this);
}

// No tap of its own: the "+" that opens it taps through the main menu's handler already.
void FreeCurrencyPanel::Open() {
    if (engine::Ref<engine::SceneObject> panel = Panel()) panel->SetActive(true);
    if (animationComponent) animationComponent->Play(showAnimName);
    SetMenuButtonsInteractable(false);
    GameEvents::Raise("menu_panel", {{"panel", reward.panel}});
    AnalyticsManager::SendDesignEvent(reward.openEvent);
}

// The panel object stays active here so that the hide clip can be seen; CloseAfterHide switches it
// off half a second later.
void FreeCurrencyPanel::Close() {
    if (SoundManager* sound = Sound()) sound->PlayButtonTapSound();
    if (animationComponent) animationComponent->Play(hideAnimName);
    StartRoutine(CloseAfterHide());
}

engine::Routine FreeCurrencyPanel::CloseAfterHide() {
    co_await engine::WaitRealSeconds{hideSeconds};
    if (engine::Ref<engine::SceneObject> panel = Panel()) panel->SetActive(false);
    // Unlocking waits until the panel is off. Were the buttons live during the hide clip, a
    // reopened panel would be switched off by this same routine.
    SetMenuButtonsInteractable(true);
}

// While a panel is open neither it nor the other can be opened again, nor settings over them.
void FreeCurrencyPanel::SetMenuButtonsInteractable(bool interactable) {
    if (MainMenuManager* menu = MainMenuManager::Instance())
        Interactable(menu->settingsButton, interactable);
    Interactable(openFreeCoinsPanelButton, interactable);
    Interactable(openFreeDiamondsPanelButton, interactable);
}

// Nothing is paid here. The design event counts the press, whether or not an ad is then watched to
// its end.
void FreeCurrencyPanel::OnGetNowClicked() {
    RewardedCaller::Request(reward.type);
    AnalyticsManager::SendDesignEvent(reward.getNowEvent);
}

int FreeCurrencyPanel::Balance() const {
    return reward.diamonds ? PrefsManager::numOfDiamonds() : PrefsManager::numOfCoins();
}

// Returns an empty reference when there is no main menu; the count-up then still runs, but writes
// no text.
engine::Ref<engine::Text> FreeCurrencyPanel::Label() const {
    MainMenuManager* menu = MainMenuManager::Instance();
    if (!menu) return {};
    return reward.diamonds ? menu->topBarNumOfDiamondsText : menu->topBarNumOfCoinsText;
}

// Both twins listen to the same event, so this check keeps a coins ad from also paying a diamond.
void FreeCurrencyPanel::GiveReward(RewardedAdType rewardedAdType) {
    if (rewardedAdType != reward.type) return;
    if (reward.diamonds)
        PrefsManager::AddNumOfDiamonds(reward.amount);
    else
        PrefsManager::AddNumOfCoins(reward.amount);
    GameEvents::Raise("reward", {{"type", Name(reward.type)}});
    // Must follow the deposit: it reads the balance as the count's target. With 15000 coins and a
    // reward of 5000, the target is 20000.
    DefauldPileOfCoint();
    engine::Toast::Show(reward.toast);
    GameEvents::Raise("toast", {{"text", reward.toast}});
    engine::Services::Current().GameAnalytics().NewAdEvent(engine::GAAdAction::RewardReceived,
                                                           engine::GAAdType::RewardedVideo,
                                                           "Applovin_Max", reward.placement);
    const std::array<std::string, 3> list{"Rewarded", std::string(Name(reward.type)),
                                          std::to_string(reward.amount)};
    AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::GameData, list);
    // Replaces whatever the scene had set in this public field.
    eventStr = std::string(reward.eventStr);
    AnalyticsManager::SendDesignEvent(eventStr);
    AnalyticsManager::SendDesignEvent(reward.middleEvent);
    AnalyticsManager::SendDesignEvent(eventStr);
}

void FreeCurrencyPanel::DefauldPileOfCoint() {
    if (coinAttractGO) coinAttractGO->SetActive(true);
    if (SoundManager* sound = Sound()) sound->PlayCoinsAttract();
    StartRoutine(IeCoinsIncrease(Balance(), Label(), countUpDelay));
}

// The step is a share of the whole total, not of the reward, so a count-up ends within about
// countUpSeconds x reward / total.
engine::Routine FreeCurrencyPanel::IeCoinsIncrease(int targetCoins,
                                                   engine::Ref<engine::Text> defaultRewardText,
                                                   float delayTime) {
    co_await engine::WaitRealSeconds{delayTime};
    // The reward is already in the balance, so taking it off gives the number to start from, for
    // example 20000 - 5000 = 15000.
    currentDisplayCoins = Balance() - reward.amount;
    while (currentDisplayCoins < targetCoins) {
        const float share = engine::Time::DeltaTime() * static_cast<float>(targetCoins);
        // With a total of 20000 and a frame of 1/60 s, the share is 333.3 and the step 267, so
        // 5000 coins take 19 frames, about 0.3 s. Rounding up keeps small totals moving: 11
        // diamonds give 0.15, which becomes 1. A frame of zero length adds nothing and the loop
        // waits for the next.
        const int step = static_cast<int>(std::ceil(share / countUpSeconds));
        // The clamp makes the last step land exactly on the target, which also ends the loop.
        currentDisplayCoins = std::clamp(currentDisplayCoins + std::max(step, 0), 0, targetCoins);
        if (defaultRewardText) defaultRewardText->SetText(std::to_string(currentDisplayCoins));
        if (SoundManager* sound = Sound()) sound->PlayCashCount();
        co_await engine::NextFrame{};
    }
    co_await engine::WaitRealSeconds{effectHold};
    if (!coinAttractGO) co_return;
    coinAttractGO->SetActive(false);
    // Child(1) is the second child, so there must be at least two before it is asked for.
    if (coinAttractGO->ChildCount() > 1)
        if (auto* emitter = coinAttractGO->Child(1)->GetComponent<engine::UiParticleEmitter>())
            emitter->SetPlayMode(engine::EmitterPlayMode::OnEnable);
}

}  // namespace game
