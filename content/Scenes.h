#pragma once
// The game's scenes by build index, registered with a world's scene manager. The app and the
// headless runs call this once at start.

namespace engine {
class SceneManager;
}

namespace content {

/// Registers every scene of the game: 0 splash, 1 menu, 2 gameplay.
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace content
