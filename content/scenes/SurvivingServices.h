#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace content {

/// The services that outlive every scene: the analytics front, the analytics start-up and
/// remote values, the ads manager and the second ad network, and the no-internet watch with its
/// blocking panel (object "NoInternetPanel", retry button "RetryButton"), on one canvas kept across
/// scene changes. Made by the splash scene, and by a headless run that starts past it; nothing when
/// they exist already.
class SurvivingServices {
  public:
    static constexpr int sortOrder = 150;  ///< above the game's canvases, below consent
    static void Build(engine::World& world);

  private:
    static void BuildAds(engine::SceneObject& root);
    static void BuildNoInternetPanel(engine::SceneObject& root);
};

}  // namespace content
