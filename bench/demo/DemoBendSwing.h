#pragma once
// Swings a world bend controller's sizes slowly left and right, up and down, so the
// demonstration scene shows the bend.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/WorldBendController.h"

namespace bench {

class DemoBendSwing : public engine::Component {
  public:
    // ---- Tunable ----
    float horizontal = 30.0f;  ///< largest horizontal bend size
    float vertical = 12.0f;    ///< largest vertical bend size
    float period = 16.0f;      ///< s for a full swing
    engine::Ref<engine::WorldBendController> controller;

    void OnFrame() override;
};

}  // namespace bench
