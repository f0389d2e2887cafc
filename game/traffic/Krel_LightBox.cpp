#include "game/traffic/Krel_LightBox.h"

#include "engine/core/SceneObject.h"
#include "engine/render/GlowLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void Krel_LightBox::OnCreate() {
    _light = GetComponent<engine::GlowLight>();
    boxRenderer = GetObject().GetComponentInChildren<engine::MeshRenderer>(true);
}

void Krel_LightBox::OnFrame() {
    engine::GlowLight* light = _light.Get();
    engine::MeshRenderer* renderer = boxRenderer.Get();
    if (!light || !renderer) return;
    const glm::vec4 colour = light->color * light->intensity;
    if (shownOn && colour == shown && renderer->GetMaterial() == shownOn) return;
    engine::Material& material = renderer->OwnMaterial();
    // "_BaseColor" and "_EmissionColor" are the material's base and emission colours
    material.SetBaseColor(colour);
    material.SetEmissionColor(colour);
    shownOn = &material;
    shown = colour;
}

}  // namespace game
