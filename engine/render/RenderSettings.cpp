/*
 * Keeps a single process-wide set of lighting values, built on first use, which the setters change
 * in place.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Statics.h"

namespace engine {

RenderSettings::Values& RenderSettings::Get() {
    static Values values;
    // A static initialiser runs once, so the reset hook is registered a single time however often
    // Get is called.
    static const bool registered = [] {
        Statics::OnReset([] { values = Values(); });
        return true;
    }();
    (void)registered;
    return values;
}

void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    Values& v = Get();
    v.skybox = std::move(material);
    // Null has been stored by now: the material is gone but the last sky colours stay.
    if (!v.skybox) return;
    const Material& m = *v.skybox;
    v.skyTopColor = m.HasProperty("_TopColor") ? m.GetColor("_TopColor") : m.BaseColor();
    v.skyHorizonColor = m.HasProperty("_HorizonColor") ? m.GetColor("_HorizonColor") : m.BaseColor();
}

void RenderSettings::SetSkyColors(const glm::vec4& top, const glm::vec4& horizon) {
    Get().skyTopColor = top;
    Get().skyHorizonColor = horizon;
}

}  // namespace engine
