#pragma once
// Makes a lamp's glow mesh (the lens box) follow the lamp: the mesh's base and emission colours
// are the light's colour times its intensity, so a dark lamp shows a dark lens. The lamp does its
// work when the light changes or the lens is given another material, never every frame: a pooled
// car's lamps switched off and on again with nothing changed in between do no work at all.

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

    ~Krel_LightBox() override;
    void OnCreate() override;
    /// Shows the light at once and follows it and the lens while enabled.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Listen();
    void StopListening();
    void Heard();
    void ShowLight();

    // What the lamp listens to, from its first enable until it is gone or the fields move: the
    // listeners stay while it is off, and only note that the lens must be shown again.
    engine::Ref<engine::GlowLight> heardLight;
    engine::Ref<engine::MeshRenderer> heardRenderer;
    bool following = false;  // enabled: a change is shown at once
    bool missed = true;      // the lens may not show the light (set up, or changed while off)
};

}  // namespace game
