#pragma once
// Makes a lamp's glow mesh (the lens box) follow the lamp: every frame the mesh's base and
// emission colours become the light's colour times its intensity, so a dark lamp shows a dark lens.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GlowLight;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class Krel_LightBox : public engine::Component {
  public:
    // ---- running ----
    engine::Ref<engine::GlowLight> _light;          ///< the light on the same object
    engine::Ref<engine::MeshRenderer> boxRenderer;  ///< first mesh renderer on the object or below

    void OnCreate() override;
    void OnFrame() override;

  private:
    // what the lens was last given: most frames a lamp keeps its colour and nothing is written
    const engine::Material* shownOn = nullptr;
    glm::vec4 shown{0.0f};
};

}  // namespace game
