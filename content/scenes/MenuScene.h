#pragma once

namespace engine {
class AnimationPlayer;
class SceneObject;
class World;
}  // namespace engine

namespace game {
class MainMenuManager;
class ModeSelectionManager;
}  // namespace game

namespace content {

/// The menu scene: the main menu (start "StartButton", garage "GarageButton", the top bar with
/// coins, diamonds and level) and the mode selection ("PolicePursuitButton", "CareerButton",
/// "EndlessButton", "ModeStartButton", "UpgradeButton"), with the shared "BackButton" and the
/// loading panel that takes the player to the gameplay scene.
class MenuScene {
  public:
    static constexpr int buildIndex = 1;
    static constexpr float loadingSpeed = 6.0f;  ///< the loading bar's speed
    static constexpr float loadingDelay = 0.3f;  ///< s before the load starts
    static void Build(engine::World& world);
    /// The panel's show and hide clips: a short fade with a slight zoom.
    static void AddClips(engine::AnimationPlayer& player, const char* panel, const char* show,
                         const char* hide);

  private:
    static void BuildTopBar(engine::SceneObject& screen, game::MainMenuManager& menu);
    static engine::SceneObject& BuildMainMenu(engine::SceneObject& screen,
                                              game::MainMenuManager& menu);
    static engine::SceneObject& BuildModeSelection(engine::SceneObject& screen,
                                                   game::ModeSelectionManager& modes);
    static void BuildModeCard(engine::SceneObject& row, game::ModeSelectionManager& modes,
                              int mode);
};

}  // namespace content
