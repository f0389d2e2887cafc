/*
 * Setters store the new value before calling the listener, so the listener can already read it
 * back.
 */
#include "engine/render/GlowLight.h"

namespace engine {

void GlowLight::SetColor(const glm::vec4& value) {
    if (value == color) return;
    color = value;
    if (changed) changed();
}

void GlowLight::SetIntensity(float value) {
    if (value == intensity) return;
    intensity = value;
    if (changed) changed();
}

}  // namespace engine
