#pragma once
// The game's scenes by build index, registered with a world's scene manager. The app and the
// headless runs call this once at start.

namespace engine {
class SceneManager;
}

namespace content {

/// Registers every scene of the game. Until the game's own scenes are in, build index 0 is the
/// demonstration scene (DemoScene).
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace content
