#pragma once
// Ties the garage's 3D view to its panel: while the panel is on, the turntable, its camera and
// light are on and the menu's flat backdrop is off, so the bike shows behind the interface; the
// rest of the menu draws no 3D at all.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace content {

class GarageStage : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> stage;     ///< the turntable, camera rig and light
    engine::Ref<engine::SceneObject> backdrop;  ///< the menu's flat background

    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }

  private:
    void Show(bool garage) const;
};

}  // namespace content
