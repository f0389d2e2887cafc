/*
 * Copies a light's colour onto a lens material through callbacks instead of a frame update.
 * OnEnable hooks the light and the renderer through Listen, and Heard then either repaints at once
 * or, while disabled, sets missed so that the next OnEnable repaints.
 */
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

Krel_LightBox::~Krel_LightBox() {
    StopListening();
}

void Krel_LightBox::OnEnable() {
    // Hooks up again only when a field points at something other than what is being heard, so
    // plain pooling off and on keeps the listeners.
    if (heardLight != _light || heardRenderer != boxRenderer) Listen();
    following = true;
    if (missed) ShowLight();
}

void Krel_LightBox::OnDisable() {
    following = false;
}

void Krel_LightBox::Listen() {
    StopListening();
    heardLight = _light;
    heardRenderer = boxRenderer;
    // both outlive the lamp's listening: it stops when it is destroyed, or they are gone
    if (engine::GlowLight* light = heardLight.Get()) light->SetChangeListener([this] { Heard(); });
    if (engine::MeshRenderer* lens = heardRenderer.Get())
        lens->SetMaterialListener([this] { Heard(); });
    missed = true;
}

void Krel_LightBox::StopListening() {
    // The listeners capture this, so they must be cleared before the lamp is destroyed.
    if (engine::GlowLight* light = heardLight.Get()) light->SetChangeListener({});
    if (engine::MeshRenderer* lens = heardRenderer.Get()) lens->SetMaterialListener({});
    heardLight.Reset();
    heardRenderer.Reset();
}

void Krel_LightBox::Heard() {
    if (following)
        ShowLight();
    else
        missed = true;
}

void Krel_LightBox::ShowLight() {
    const engine::GlowLight* light = heardLight.Get();
    engine::MeshRenderer* renderer = heardRenderer.Get();
    missed = false;
    if (!light || !renderer) return;
    // All four channels are scaled: (1, 0.5, 0, 1) at intensity 2 gives (2, 1, 0, 2).
    const glm::vec4 colour = light->Color() * light->Intensity();
    engine::Material& material = renderer->OwnMaterial();
    // "_BaseColor" and "_EmissionColor" are the material's base and emission colours
    material.SetBaseColor(colour);
    material.SetEmissionColor(colour);
}

}  // namespace game
