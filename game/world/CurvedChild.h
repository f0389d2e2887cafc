#pragma once
// Keeps its object exactly where the bent road is drawn: after all movement of a frame it takes
// its place relative to `car` (captured before the first frame) through the world bend.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class WorldBendController;
}

namespace game {

class CurvedChild : public engine::Component {
  public:
    // ---- authored ----
    engine::Ref<engine::WorldBendController> worldBendingController;  ///< from the registry
    engine::Ref<engine::SceneObject> car;                             ///< the anchor followed

    // ---- running ----
    glm::vec3 localOffset{0.0f};  ///< this object's place in car's local frame

    void OnStart() override;
    void OnAfterFrame() override;
};

}  // namespace game
