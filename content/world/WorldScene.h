#pragma once
// The gameplay scene's world: the sun and the camera rig, the streamed road with the police
// opening patches, the curve cycle over the world bend, and the weather with its effects and the
// headlight button. Each is one build step of the gameplay scene.

#include <vector>

#include "game/core/InfiniteLevel.h"

namespace content {

struct GameplaySceneParts;

class WorldScene {
  public:
    /// The sun (the weather manager finds it as the world's main light), and the camera rig:
    /// "CameraRig" (moved by the chase camera) > "CameraShaker" > "Main Camera" (the camera, the
    /// listener and the crash tumble). Binds the bike's camera calls.
    static void AddCameras(GameplaySceneParts& scene);
    /// The level manager with the police runs' infinite levels, then the environment manager
    /// with the seven patch templates; a police run's streamed road starts behind the opening.
    /// A still patch of the first kind lies behind the start line.
    static void AddRoad(GameplaySceneParts& scene);
    /// The scenery descriptions a police run draws its opening from.
    static const std::vector<game::InfiniteLevel>& InfiniteLevels();
    /// The world-bend controller and the curve cycle that drives it.
    static void AddCurves(GameplaySceneParts& scene);
    /// The weather manager with the authored records, the rain around the camera, the fog bank,
    /// and the (hidden) headlight button on the gameplay screen, which L clicks too.
    static void AddWeather(GameplaySceneParts& scene);
};

}  // namespace content
