#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {
class SplashController;
}

namespace content {

/// The first scene: writes the first-start preferences, clears the cross-scene flags, makes the
/// services that outlive every scene, and shows the title card: the logo, the name and the
/// tagline, with the loading bar under them. Once the mediation SDK has
/// started, the privacy step runs (the privacy panel, with buttons "PolicyAcceptButton" and
/// "PrivacyPolicyButton", or the consent flow) and the loading panel takes the player to the menu.
class SplashScene {
  public:
    static constexpr int buildIndex = 0;
    static constexpr float loadingSpeed = 6.0f;  ///< the panel's bar speed
    static constexpr float loadingDelay = 0.0f;  ///< s before the load starts
    static constexpr const char* logoSprite = "logo";
    static constexpr int logoPixels = 192;  ///< drawn once per process, before the first frame
    static constexpr int logoSamples = 2;   ///< per axis: smooth enough at this size, and quick
    static void Build(engine::World& world);

  private:
    static void BuildTitleCard(engine::SceneObject& screen);
    static void LayLoadingOverCard(engine::SceneObject& loading);
    static engine::SceneObject& BuildPrivacyPanel(engine::SceneObject& screen,
                                                  game::SplashController& splash);
};

}  // namespace content
