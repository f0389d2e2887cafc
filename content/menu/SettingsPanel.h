#pragma once
// The settings panel of both scenes: the sound and music switches ("SoundButton", "MusicButton")
// and the control choice ("AutomaticControlButton", "ButtonsControlButton", "TiltControlButton"
// where the device has an accelerometer, "KeyboardControlButton"), closed by
// "SettingsCloseButton". In the gameplay scene it is the pause panel, opened by "PauseButton" on
// the gameplay screen, and adds "HomeButton" and "RestartButton".

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {
class MainMenuManager;
class SettingsManager;
}  // namespace game

namespace content {

struct GameplaySceneParts;

class SettingsPanel {
  public:
    /// Draws above every panel of the run but below the loading panel.
    static constexpr int gameplaySortOrder = 40;

    /// The panel on the menu's `screen` (above what is built before it), opened by the main
    /// menu's settings button.
    static void AddToMenu(engine::SceneObject& screen, game::MainMenuManager& menu);
    /// The pause button on the gameplay screen, the pause panel on a canvas of its own and the
    /// keys, focus and controllers that pause the run.
    static void AddToGameplay(GameplaySceneParts& scene);

  private:
    /// The panel under `parent` and its manager, on an object left off for the caller to switch
    /// on once every button is set.
    static game::SettingsManager& Build(engine::SceneObject& parent, bool gameplay);
    static void BuildSwitches(engine::SceneObject& card, game::SettingsManager& settings);
    static void BuildControlChoice(engine::SceneObject& card, game::SettingsManager& settings);
    static void BuildRunButtons(engine::SceneObject& card, game::SettingsManager& settings);
};

}  // namespace content
