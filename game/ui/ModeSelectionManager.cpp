/*
 * Lets the player pick a mode, start it, visit the garage or go back. The chosen mode lives in the
 * currentMode preference, not in a member: a button press writes it, the highlight is drawn from
 * it and start reads it again. Opening takes over the main menu's shared back button. The ways out
 * to the garage and back play the hide clip, wait for MainMenuManager's switch delay and turn the
 * canvas off before the next panel opens, with flags in GameConstants recording which panel led
 * where.
 */
#include "game/ui/ModeSelectionManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/ModeEnum.h"
#include "game/core/PrefsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/BikeSelectionManager.h"
#include "game/ui/MainMenuManager.h"

namespace game {
namespace {

// Pads to at least two digits: 7 shows as 07, while 123 stays as it is.
void Write(const engine::Ref<engine::Text>& label, int value) {
    if (label) label->SetText(fmt::format("{:02}", value));
}

std::string_view ModeClickedEvent(int mode) {
    switch (mode) {
        case static_cast<int>(ModeEnum::policePursuit):
            return "PolicePursuit_Mode_Bttn_Clicked";
        case static_cast<int>(ModeEnum::career):
            return "Career_Mode_Bttn_Clicked";
        // Endless shares this branch with numbers that match no mode.
        default:
            return "Endless_Mode_Bttn_Clicked";
    }
}

}  // namespace

void ModeSelectionManager::OnStart() {
    // Has to come first, since the loop below finds the buttons through the table.
    BuildMappings();
    for (const auto& [mode, button, outline] : modeMappings) {
        // The listener keeps its own copy of the number, so it does not depend on the table's
        // entry.
        const int chosen = mode;
        if (button) button->AddListener([this, chosen] { OnModeSelected(chosen); });
    }
    if (startButton) startButton->AddListener([this] { OnStartClicked(); });
    if (upgradeButton) upgradeButton->AddListener([this] { OnUpgradeClicked(); });
    WriteTexts();
    ApplyEndlessLock();
}

void ModeSelectionManager::BuildMappings() {
    // OnStart and UpdateUI both call this, and whichever comes first fills the table. Without the
    // check a second call would list the modes twice.
    if (!modeMappings.empty()) return;
    modeMappings.emplace_back(static_cast<int>(ModeEnum::policePursuit), policePursuitButton,
                              policeSelectionOutline);
    modeMappings.emplace_back(static_cast<int>(ModeEnum::career), careerButton,
                              careerSelectionOutline);
    modeMappings.emplace_back(static_cast<int>(ModeEnum::endless), endlessButton,
                              endlessSelectionOutline);
}

// Only the level is shifted by one, because it is stored from 0; the escapes and the high score
// are shown as stored.
void ModeSelectionManager::WriteTexts() {
    Write(escacpeTimesText, PrefsManager::escapeTimes());
    Write(playerLevelText, PrefsManager::currentFakeCareerLevel() + 1);
    Write(highscoreText, PrefsManager::endlessHighScore());
}

void ModeSelectionManager::ApplyEndlessLock() {
    const int level = PrefsManager::currentFakeCareerLevel();
    // Levels are stored from 0, so 8, the ninth level, is still locked and 9, the tenth, opens the
    // mode.
    const bool locked = level <= endlessLockedUpToLevel;
    if (endlessButtonLock) endlessButtonLock->SetActive(locked);
    if (endlessButton) endlessButton->SetInteractable(!locked);
}

void ModeSelectionManager::OpenModeSelection() {
    StartRoutine(OpenRoutine());
}

engine::Routine ModeSelectionManager::OpenRoutine() {
    if (modeSelectionCanvas) modeSelectionCanvas->SetActive(true);
    if (animationComponent) animationComponent->Play(modeSelectionShowAnimName);
    if (MainMenuManager* menu = MainMenuManager::Instance(); menu && menu->backButton) {
        // The back button is shared between panels. Dropping the earlier listeners makes it lead
        // out of this panel only, and keeps repeated openings from stacking handlers that would
        // each start a BackRoutine.
        menu->backButton->RemoveAllListeners();
        // The button belongs to the main menu, so the listener holds a reference it can test
        // instead of a bare this.
        const engine::Ref<ModeSelectionManager> self(this);
        menu->backButton->AddListener([self] {
            if (self) self->OnBackClicked();
        });
    }
    AnalyticsManager::SendDesignEvent("Mode_Selection_Opened");
    MainMenuManager::RaisePanel("mode_selection");
    co_await engine::WaitRealSeconds{highlightDelay};
    // The preference is read after the wait, so a mode picked during the opening clip is the one
    // highlighted.
    UpdateUI(PrefsManager::currentMode());
}

// Treats the buttons as one group: the match grows to 1.1 while the others return to 1.0 over half
// a second, and the outlines switch at once. A number that matches no entry leaves nothing
// highlighted.
void ModeSelectionManager::UpdateUI(int selectedMode) {
    BuildMappings();
    for (const auto& [mode, button, outline] : modeMappings) {
        const bool selected = mode == selectedMode;
        if (button)
            engine::Tweens::Scale(button->GetObject(), selected ? selectedScale : 1.0f,
                                  scaleDuration);
        if (outline) outline->SetActive(selected);
    }
}

void ModeSelectionManager::OnModeSelected(int modeIndex) {
    MainMenuManager::TapSound();
    // Stored before the highlight and the events, so a start press right after this already finds
    // the new mode.
    PrefsManager::currentMode(modeIndex);
    UpdateUI(modeIndex);
    GameEvents::Raise("menu_mode", {{"mode", modeIndex}});
    AnalyticsManager::SendDesignEvent(ModeClickedEvent(modeIndex));
}

void ModeSelectionManager::OnStartClicked() {
    MainMenuManager::TapSound();
    // Takes the stored mode, so start also works when nothing was picked on this visit.
    const int mode = PrefsManager::currentMode();
    GameEvents::Raise("menu_start", {{"mode", mode}, {"from", "mode_selection"}});
    // Switching this panel on is what begins the load; without a menu or a panel, the press is
    // only reported.
    if (MainMenuManager* menu = MainMenuManager::Instance(); menu && menu->loadingPanel)
        menu->loadingPanel->SetActive(true);
    engine::Log::Info("menu", "Starting mode {}", mode);
    AnalyticsManager::SendDesignEvent("ModeSelection_Start_Bttn_Clicked");
}

void ModeSelectionManager::OnUpgradeClicked() {
    MainMenuManager::TapSound();
    StartRoutine(GarageRoutine());
}

engine::Routine ModeSelectionManager::GarageRoutine() {
    if (animationComponent) animationComponent->Play(modeSelectionHideAnimName);
    co_await engine::WaitRealSeconds{MainMenuManager::panelSwitchDelay};
    if (modeSelectionCanvas) modeSelectionCanvas->SetActive(false);
    // set before the garage opens, so that the garage knows at once where back leads
    GameConstants::isComingToBikeSelectionFromModeSelection = true;
    OpenGarage();
}

// The garage is reached through the main menu's reference, and nothing opens when either is
// missing.
void ModeSelectionManager::OpenGarage() {
    MainMenuManager* menu = MainMenuManager::Instance();
    if (menu && menu->bikeSelectionManager) menu->bikeSelectionManager->OpenBikeSelection();
}

void ModeSelectionManager::OnBackClicked() {
    MainMenuManager::TapSound();
    StartRoutine(BackRoutine());
}

engine::Routine ModeSelectionManager::BackRoutine() {
    if (animationComponent) animationComponent->Play(modeSelectionHideAnimName);
    co_await engine::WaitRealSeconds{MainMenuManager::panelSwitchDelay};
    if (modeSelectionCanvas) modeSelectionCanvas->SetActive(false);
    // True when the garage led here, so back returns there. The flag is cleared after that one
    // use, and the next back goes to the main menu unless it is set again.
    if (*GameConstants::isComingToModeSelectionFromBikeSelection) {
        OpenGarage();
        GameConstants::isComingToModeSelectionFromBikeSelection = false;
    } else if (MainMenuManager* menu = MainMenuManager::Instance()) {
        // This also hides the shared back button, which the main panel does not use.
        menu->ShowMainMenu();
    }
}

void ModeSelectionManager::OnModeSelectionBackClicked() {
    if (animationComponent) animationComponent->Play(modeSelectionHideAnimName);
}

}  // namespace game
