#pragma once

namespace engine {
class World;
}

namespace content {

/// The first scene: writes the first-start preferences, clears the cross-scene flags, then loads
/// an endless run through its loading panel.
class SplashScene {
  public:
    static constexpr int buildIndex = 0;
    static constexpr float loadingSpeed = 6.0f;  ///< the panel's bar speed
    static constexpr float loadingDelay = 0.0f;  ///< s before the load starts
    static void Build(engine::World& world);
};

}  // namespace content
