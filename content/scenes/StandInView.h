#pragma once
// A plain view of the run until the road and the cameras are in: daylight, a camera that follows
// the spawned bike from behind, and a straight four-lane road whose segments leapfrog ahead of it.
// The road and camera steps replace it.

#include "engine/core/Component.h"

namespace content {

struct GameplaySceneParts;

class StandInView : public engine::Component {
  public:
    // ---- authored ----
    glm::vec3 offset{0.0f, 2.4f, -6.0f};  ///< m from the bike, in world axes
    float pitch = 9;                      ///< degrees, looking down

    /// Adds the light, the following camera and the road segments to the scene.
    static void Add(GameplaySceneParts& scene);

    void OnAfterFrame() override;
};

}  // namespace content
