#pragma once
// The traffic build step of the gameplay scene: the traffic layers, four lane markers above the
// road and the pool with every vehicle template.

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {
class Krel_TrafficPooling;
}

namespace content {
struct GameplaySceneParts;
}

namespace content {

class TrafficScene {
  public:
    /// Lane centres, m: two lanes each side of the centre line, 3.5 wide.
    static constexpr float laneX[4] = {-5.25f, -1.75f, 1.75f, 5.25f};
    /// Markers sit just above the road: a car still at height 0 has never been placed.
    static constexpr float laneY = 0.02f;
    /// Smallest x distance between two cars of one spike block, m. Below the 3.5 m between two
    /// lanes, so a block fills every lane but its open one; above the widest vehicle (2.55 m), so
    /// two cars of a block never sit in one lane side by side.
    static constexpr float spikeBlockCarGap = 3.0f;

    /// Adds the lanes and the pool to `world`; recycling distances are measured from `camera`.
    static game::Krel_TrafficPooling& Build(engine::World& world, engine::SceneObject* camera);
    /// The gameplay scene's traffic step: the pool (registered as the registry's
    /// trafficPoolingManager) and the crash panel on the gameplay screen.
    static void AddToGameplay(GameplaySceneParts& scene);
};

}  // namespace content
