#pragma once
// The menu scene's main panel: its top bar (coins, diamonds, player level), the start and garage
// buttons, and the back button shared by the panels that open over it. Every change of panel hides
// the leaving one, waits panelSwitchDelay of real time, then opens the next.
//
// Each panel shown is a `menu_panel` game event with its `panel` (main_menu, mode_selection,
// garage).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"

namespace engine {
class AnimationPlayer;
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class BikeSelectionManager;
class ModeSelectionManager;
class SettingsManager;

class MainMenuManager : public engine::Component {
  public:
    /// A new player's first runs are police pursuits, started straight from the main menu.
    static constexpr int firstPoliceRuns = 3;
    static constexpr float panelSwitchDelay = 0.5f;  ///< s of real time

    // ---- authored ----
    engine::Ref<BikeSelectionManager> bikeSelectionManager;
    engine::Ref<ModeSelectionManager> modeSelectionManager;
    engine::Ref<SettingsManager> settingsManager;
    engine::Ref<engine::SceneObject> mainMenuCanvas;
    engine::Ref<engine::SceneObject> loadingPanel;
    engine::Ref<engine::AnimationPlayer> animationComponent;
    std::string mainMenuShowAnimName = "MainMenuCanvasShowAnim";
    std::string mainMenuHideAnimName = "MainMenuCanvasHideAnim";
    engine::Ref<engine::Button> startBtton;
    engine::Ref<engine::Button> garageButton;
    engine::Ref<engine::Button> dailyRewardButton;
    engine::Ref<engine::Button> removeAdsButton;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> diamondsAddButton;
    engine::Ref<engine::Button> coinsAddButton;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Text> topBarNumOfCoinsText;
    engine::Ref<engine::Text> topBarNumOfDiamondsText;
    engine::Ref<engine::Text> playerLevelNumText;

    static MainMenuManager* Instance();

    void ShowMainMenu();
    void BackButtonState(bool state);
    void UpdateTopBarTexts();

    void OnStartClicked();
    void OnGarageBttnClicked();
    void OnDailyRewardClicked() { TapSound(); }
    void OnRemoveAdsClicked() { TapSound(); }
    /// Opens the settings panel over the menu.
    void OnSettingsClicked();
    void OnDiamondsPlusClicked() { TapSound(); }
    void OnCoinsPlusClicked() { TapSound(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    static void TapSound();
    static void RaisePanel(std::string_view panel);

  private:
    void AddListeners();
    engine::Routine OpenModeSelectionAfterHide();
    engine::Routine OpenGarageAfterHide();

    inline static engine::StaticValue<engine::Ref<MainMenuManager>> instance{};
};

}  // namespace game
