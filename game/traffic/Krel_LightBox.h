#pragma once
// Makes a lamp's glow mesh (the lens box) follow the lamp: the mesh's base and emission colours
// are the light's colour times its intensity, so a dark lamp shows a dark lens. The lamp does its
// work when the light changes or the lens is given another material, never every frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GlowLight;
class MeshRenderer;
}  // namespace engine

namespace game {

class Krel_LightBox : public engine::Component {
  public:
    // ---- running ----
    engine::Ref<engine::GlowLight> _light;          ///< the light on the same object
    engine::Ref<engine::MeshRenderer> boxRenderer;  ///< first mesh renderer on the object or below

    void OnCreate() override;
    /// Shows the light at once and listens to it and to the lens while enabled.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowLight();

    // what OnEnable listens to, so that OnDisable leaves the same ones even if the fields moved
    engine::Ref<engine::GlowLight> heardLight;
    engine::Ref<engine::MeshRenderer> heardRenderer;
};

}  // namespace game
