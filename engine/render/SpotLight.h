#pragma once
// A lamp that lights what lies in a cone in front of it: a vehicle's headlight on the road
// ahead. It shines from its object's position along the object's forward axis, fading over the
// cone's soft edge and with distance out to `range`. The first enabled one of a world with some
// brightness lights the scene; switching its object off puts it out.

#include <glm/glm.hpp>

#include "engine/core/ListedComponent.h"

namespace engine {

class SpotLight : public ListedComponent<SpotLight, ListOrder::Enabling> {
  public:
    // ---- Tunable ----
    glm::vec4 color{1.0f};  ///< linear RGBA
    float intensity = 1.0f;
    float range = 40.0f;       ///< m, where the light has faded to nothing
    float spotAngle = 40.0f;   ///< degrees, the whole cone across
    float innerAngle = 24.0f;  ///< degrees across, the full-bright core inside the soft edge

    SpotLight() = default;
    SpotLight(const glm::vec4& color, float intensity, float range, float spotAngle,
              float innerAngle)
        : color(color),
          intensity(intensity),
          range(range),
          spotAngle(spotAngle),
          innerAngle(innerAngle) {}

    /// The way the light shines, in world space (unit length).
    glm::vec3 Direction() const;
    /// It would light something: some brightness and some reach.
    bool Shines() const;

    /// The first enabled lamp of `world` that shines, or nullptr.
    static const SpotLight* MainOf(const World& world);
};

}  // namespace engine
