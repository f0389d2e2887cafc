#pragma once
// The game's scenes by build index: 0 splash, 1 menu, 2 gameplay.

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace content {

/// Registers the three scenes with their builders.
void RegisterScenes(engine::SceneManager& scenes);

/// The first scene: writes the first-start preferences, clears the cross-scene flags, then
/// moves on to the menu.
void BuildSplashScene(engine::World& world);
/// The menu: for now it starts an endless run at once.
void BuildMenuScene(engine::World& world);

}  // namespace content
