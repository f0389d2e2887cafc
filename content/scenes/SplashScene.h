#pragma once

namespace engine {
class World;
}

namespace content {

/// The first scene: writes the first-start preferences, clears the cross-scene flags, then moves
/// on to the menu.
class SplashScene {
  public:
    static constexpr int buildIndex = 0;
    static void Build(engine::World& world);
};

}  // namespace content
