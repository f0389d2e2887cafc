#pragma once
// A small light seen as a glow: head, brake and indicator lights of vehicles. It lights nothing
// around it; it is drawn as a soft additive sprite at its object's (bent) position, `range`
// metres in radius, brightness colour x intensity. A glow at intensity 0 is not drawn.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ListedComponent.h"

namespace engine {

/// Switched on and off often with pooled objects: its list keeps no order.
class GlowLight : public ListedComponent<GlowLight, ListOrder::Any> {
  public:
    // ---- Tunable ----
    glm::vec4 color{1.0f};  ///< linear RGBA
    float intensity = 1.0f;
    float range = 0.6f;  ///< m, radius of the glow sprite

    GlowLight() = default;
    GlowLight(const glm::vec4& color, float intensity, float range)
        : color(color), intensity(intensity), range(range) {}

    /// Every enabled glow light on an active object, of every world.
    static const std::vector<GlowLight*>& Active() { return Listed(); }
};

}  // namespace engine
