#pragma once
// The menu scene's garage: the panel ("BikeSelectionCanvas") with the upgrade box on the left
// ("BikeUpgradeButton", the figures and bars), buy or ride on the right ("PurchaseBikeButton",
// "GarageStartButton"), the row of bike buttons ("BikeButton0", "BikeButton1", ...) between
// "GarageLeftButton" and "GarageRightButton"; and the 3D stage behind it: every bike of the
// stable on a turntable, with the camera the player turns by dragging.

namespace engine {
class AnimationPlayer;
class SceneObject;
class World;
}  // namespace engine

namespace game {
class BikeSelectionManager;
class UpgradePanelManager;
}  // namespace game

namespace content {

class GaragePanel {
  public:
    static constexpr float autoTurnSpeed = 10.0f;  ///< degrees per second while nobody drags

    /// Builds the garage under `screen` and its stage in `world`; `backdrop` is the menu's flat
    /// background, switched off while the garage shows. The panel starts hidden.
    static game::BikeSelectionManager& Build(engine::World& world, engine::SceneObject& screen,
                                             engine::SceneObject& backdrop,
                                             engine::AnimationPlayer& clips);

  private:
    static engine::SceneObject& BuildStage(engine::World& world,
                                           game::BikeSelectionManager& garage);
    static void BuildUpgradeBox(engine::SceneObject& panel, game::UpgradePanelManager& upgrades);
    static void BuildRow(engine::SceneObject& panel, game::BikeSelectionManager& garage);
    static void BuildBuyAndRide(engine::SceneObject& panel, game::BikeSelectionManager& garage);
};

}  // namespace content
