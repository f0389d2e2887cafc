#pragma once
// The menu scene's mode selection: a button per mode with a highlight around the chosen one, the
// endless mode locked until the tenth career level, and start, which loads the gameplay scene
// through the main menu's loading panel. The choice is stored the moment it is made.
//
// Events: `menu_panel` (panel mode_selection) when it opens, `menu_mode` (mode) on a choice and
// `menu_start` (mode, from mode_selection) on start. Upgrade opens the garage, and back returns to
// the garage when the garage's start led here.

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AnimationPlayer;
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class ModeSelectionManager : public engine::Component {
  public:
    /// The highlight follows the opening clip by this much real time.
    static constexpr float highlightDelay = 0.55f;
    static constexpr float selectedScale = 1.1f;
    static constexpr float scaleDuration = 0.5f;  ///< s of the highlight's scale change
    /// Endless opens once the career level (0-based) is above this.
    static constexpr int endlessLockedUpToLevel = 8;

    // ---- authored ----
    engine::Ref<engine::AnimationPlayer> animationComponent;
    std::string modeSelectionShowAnimName = "ModeSelectionCanvasShowAnim";
    std::string modeSelectionHideAnimName = "ModeSelectionCanvasHideAnim";
    engine::Ref<engine::SceneObject> modeSelectionCanvas;
    engine::Ref<engine::Button> policePursuitButton;
    engine::Ref<engine::Button> careerButton;
    engine::Ref<engine::Button> endlessButton;
    engine::Ref<engine::SceneObject> endlessButtonLock;
    engine::Ref<engine::SceneObject> policeSelectionOutline;
    engine::Ref<engine::SceneObject> careerSelectionOutline;
    engine::Ref<engine::SceneObject> endlessSelectionOutline;
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Text> escacpeTimesText;
    engine::Ref<engine::Text> playerLevelText;
    engine::Ref<engine::Text> highscoreText;

    /// Mode number, its button and its outline, in mode order; built before the first frame.
    std::vector<std::tuple<int, engine::Ref<engine::Button>, engine::Ref<engine::SceneObject>>>
        modeMappings;

    void OpenModeSelection();
    void UpdateUI(int selectedMode);
    void OnModeSelected(int modeIndex);
    void OnStartClicked();
    void OnUpgradeClicked();
    void OnBackClicked();
    void OnModeSelectionBackClicked();

    void OnStart() override;

  private:
    void BuildMappings();
    void WriteTexts();
    void ApplyEndlessLock();
    engine::Routine OpenRoutine();
    engine::Routine BackRoutine();
    engine::Routine GarageRoutine();
    void OpenGarage();
};

}  // namespace game
