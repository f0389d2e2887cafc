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

void Krel_LightBox::OnEnable() {
    heardLight = _light;
    heardRenderer = boxRenderer;
    // both live at least as long as this lamp is enabled, or are gone with its object
    if (engine::GlowLight* light = heardLight.Get())
        light->SetChangeListener([this] { ShowLight(); });
    if (engine::MeshRenderer* lens = heardRenderer.Get())
        lens->SetMaterialListener([this] { ShowLight(); });
    ShowLight();
}

void Krel_LightBox::OnDisable() {
    if (engine::GlowLight* light = heardLight.Get()) light->SetChangeListener({});
    if (engine::MeshRenderer* lens = heardRenderer.Get()) lens->SetMaterialListener({});
    heardLight.Reset();
    heardRenderer.Reset();
}

void Krel_LightBox::ShowLight() {
    const engine::GlowLight* light = heardLight.Get();
    engine::MeshRenderer* renderer = heardRenderer.Get();
    if (!light || !renderer) return;
    const glm::vec4 colour = light->Color() * light->Intensity();
    engine::Material& material = renderer->OwnMaterial();
    // "_BaseColor" and "_EmissionColor" are the material's base and emission colours
    material.SetBaseColor(colour);
    material.SetEmissionColor(colour);
}

}  // namespace game
