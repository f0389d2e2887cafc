#pragma once
// Moves its object forward along its own axis at a constant speed.

#include "engine/core/Component.h"

namespace game {

class ForwardMover : public engine::Component {
  public:
    // ---- authored ----
    float speed = 20;  ///< m/s

    void OnFrame() override;
};

}  // namespace game
