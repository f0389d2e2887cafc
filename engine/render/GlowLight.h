#pragma once
// A small light seen as a glow: head, brake and indicator lights of vehicles. It lights nothing
// around it; it is drawn as a soft additive sprite at its object's (bent) position, `range`
// metres in radius, brightness colour x intensity. A glow at intensity 0 is not drawn.

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ListedComponent.h"

namespace engine {

/// Switched on and off often with pooled objects: its list keeps no order.
class GlowLight : public ListedComponent<GlowLight, ListOrder::Any> {
  public:
    // ---- Tunable ----
    float range = 0.6f;  ///< m, radius of the glow sprite

    GlowLight() = default;
    GlowLight(const glm::vec4& color, float intensity, float range)
        : range(range), color(color), intensity(intensity) {}

    /// Linear RGBA.
    const glm::vec4& Color() const { return color; }
    float Intensity() const { return intensity; }
    /// A real change calls the change listener.
    void SetColor(const glm::vec4& value);
    void SetIntensity(float value);
    /// Called after each change of colour or intensity, so that what shows the light need not
    /// look every frame; an empty function clears it. Whoever sets it clears it before it goes.
    void SetChangeListener(std::function<void()> listener) { changed = std::move(listener); }

    /// Every enabled glow light on an active object, of every world.
    static const std::vector<GlowLight*>& Active() { return Listed(); }

  private:
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    std::function<void()> changed;
};

}  // namespace engine
