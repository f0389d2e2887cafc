#pragma once
// Makes an element pulse for ever between minScale and maxScale, scaleSpeed seconds each way on
// game time, starting startDelay seconds after the component is enabled. Enabling it first kills
// every value animation of the world (a pulse started before included); disabling it leaves the
// pulse running, which ends only when the world's animations are killed or its element goes.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class ButtonScaler : public engine::Component {
  public:
    // ---- authored ----
    engine::Ref<engine::SceneObject> targetButton;  ///< the element that pulses
    float minScale = 1;
    float maxScale = 1.2f;
    float scaleSpeed = 0.5f;  ///< s for each half of the pulse
    float startDelay = 0.2f;  ///< s of game time before the pulse starts

    /// One pulse: up to maxScale, down to minScale, then the next.
    void ButtonScale();

    void OnEnable() override;
};

}  // namespace game
