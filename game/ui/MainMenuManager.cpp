/*
 * Drives the main menu panel and hands over to mode selection or the garage. OnCreate publishes
 * the shared instance, wires the buttons and shows the menu, or goes straight on to mode selection
 * when a one-time flag asks for it. Leaving the menu runs as a routine: play the hide clip, wait,
 * switch the canvas off, open the next panel. Other panels reach the back button, the loading
 * panel and the top-bar labels through Instance().
 */
#include "game/ui/MainMenuManager.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/ModeEnum.h"
#include "game/core/PrefsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/BikeSelectionManager.h"
#include "game/ui/ModeSelectionManager.h"
#include "game/ui/SettingsManager.h"

namespace game {
namespace {

void Listen(const engine::Ref<engine::Button>& button, std::function<void()> listener) {
    if (button) button->AddListener(std::move(listener));
}

void Write(const engine::Ref<engine::Text>& label, std::string_view text) {
    if (label) label->SetText(text);
}

}  // namespace

// Null before the first OnCreate and after the owner's OnDestroy, so callers check it.
MainMenuManager* MainMenuManager::Instance() {
    return instance->Get();
}

void MainMenuManager::TapSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
}

void MainMenuManager::RaisePanel(std::string_view panel) {
    GameEvents::Raise("menu_panel", {{"panel", panel}});
}

void MainMenuManager::OnCreate() {
    // The first manager created keeps the slot. It is filled before mode selection can open below,
    // because that panel looks up the back button through Instance().
    if (!Instance()) *instance = engine::Ref<MainMenuManager>(this);
    AddListeners();
    ShowMainMenu();
    // ShowMainMenu has already run, so on this path a main_menu event precedes the mode_selection
    // one, and the canvas is switched off without the usual hide clip and wait.
    if (!*GameConstants::isOpenModeSelection) return;
    if (mainMenuCanvas) mainMenuCanvas->SetActive(false);
    BackButtonState(true);
    if (modeSelectionManager) modeSelectionManager->OpenModeSelection();
    // Cleared once used, so the next time the menu loads it opens on its main panel.
    GameConstants::isOpenModeSelection = false;
}

void MainMenuManager::OnStart() {
    UpdateTopBarTexts();
    // The stored level counts from 0 and is padded to two digits: 0 shows as LEVEL 01 and 9 as
    // LEVEL 10.
    Write(playerLevelNumText,
          fmt::format("LEVEL {:02}", PrefsManager::currentFakeCareerLevel() + 1));
    GameConstants::isComingFromSplash = false;
}

void MainMenuManager::OnDestroy() {
    // Only the owner empties the slot; a second manager going away leaves the first one
    // registered.
    if (Instance() == this) *instance = {};
}

void MainMenuManager::AddListeners() {
    Listen(startBtton, [this] { OnStartClicked(); });
    Listen(garageButton, [this] { OnGarageBttnClicked(); });
    Listen(dailyRewardButton, [this] { OnDailyRewardClicked(); });
    Listen(removeAdsButton, [this] { OnRemoveAdsClicked(); });
    Listen(settingsButton, [this] { OnSettingsClicked(); });
    Listen(diamondsAddButton, [this] { OnDiamondsPlusClicked(); });
    Listen(coinsAddButton, [this] { OnCoinsPlusClicked(); });
}

void MainMenuManager::ShowMainMenu() {
    BackButtonState(false);
    if (mainMenuCanvas) mainMenuCanvas->SetActive(true);
    if (animationComponent) animationComponent->Play(mainMenuShowAnimName);
    RaisePanel("main_menu");
}

void MainMenuManager::BackButtonState(bool state) {
    if (backButton) backButton->GetObject().SetActive(state);
}

// Writes the stored balances when called; the labels do not follow later changes by themselves.
void MainMenuManager::UpdateTopBarTexts() {
    Write(topBarNumOfCoinsText, std::to_string(PrefsManager::numOfCoins()));
    Write(topBarNumOfDiamondsText, std::to_string(PrefsManager::numOfDiamonds()));
}

// With a limit of 3, stored counts 0, 1 and 2 start a pursuit at once, and 3 is the first to reach
// mode selection. The count is only read here.
void MainMenuManager::OnStartClicked() {
    const int played = PrefsManager::numOfTimesUserHasPlayed();
    if (played < firstPoliceRuns) {
        // Stored before the loading panel comes up, so the preference already names the mode when
        // loading begins. It replaces an earlier choice of mode.
        PrefsManager::currentMode(static_cast<int>(ModeEnum::policePursuit));
        TapSound();
        GameEvents::Raise("menu_start", {{"mode", static_cast<double>(ModeEnum::policePursuit)},
                                         {"from", "main_menu"}});
        if (loadingPanel) loadingPanel->SetActive(true);
        AnalyticsManager::SendDesignEvent(
            fmt::format("Initially_PoliceMode_Started_Num_{}", played));
        return;
    }
    TapSound();
    BackButtonState(true);
    StartRoutine(OpenModeSelectionAfterHide());
}

// The canvas has to stay on during the wait, or the hide clip would not be seen.
engine::Routine MainMenuManager::OpenModeSelectionAfterHide() {
    if (animationComponent) animationComponent->Play(mainMenuHideAnimName);
    co_await engine::WaitRealSeconds{panelSwitchDelay};
    if (mainMenuCanvas) mainMenuCanvas->SetActive(false);
    if (modeSelectionManager) modeSelectionManager->OpenModeSelection();
}

void MainMenuManager::OnSettingsClicked() {
    // Without a settings panel the press is still answered, with the tap sound alone.
    if (settingsManager)
        settingsManager->OpenSettings();
    else
        TapSound();
}

void MainMenuManager::OnGarageBttnClicked() {
    TapSound();
    BackButtonState(true);
    StartRoutine(OpenGarageAfterHide());
}

engine::Routine MainMenuManager::OpenGarageAfterHide() {
    if (animationComponent) animationComponent->Play(mainMenuHideAnimName);
    co_await engine::WaitRealSeconds{panelSwitchDelay};
    if (mainMenuCanvas) mainMenuCanvas->SetActive(false);
    // set before the garage opens, so that the garage knows at once where back leads
    GameConstants::isComingToBikeSelectionFromModeSelection = false;
    if (bikeSelectionManager) bikeSelectionManager->OpenBikeSelection();
}

}  // namespace game
