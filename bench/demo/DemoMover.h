#pragma once
// Drives an object along +z at a steady speed and, when `leader` is set, takes it from more than
// `behind` metres behind the leader to `ahead` metres in front of it: endless traffic for the
// demonstration scene and the drawing benchmark.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace bench {

class DemoMover : public engine::Component {
  public:
    // ---- Tunable ----
    float speed = 20.0f;   ///< m/s along +z
    float behind = 30.0f;  ///< m behind the leader before it is moved ahead
    float ahead = 300.0f;  ///< m in front of the leader where it comes back
    engine::Ref<engine::SceneObject> leader;

    void OnFrame() override;
};

}  // namespace bench
