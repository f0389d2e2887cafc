#pragma once
// The sun: parallel light shining along its object's forward axis. The first enabled one of a
// world lights the scene.

#include <glm/glm.hpp>

#include "engine/core/ListedComponent.h"

namespace engine {

class DirectionalLight : public ListedComponent<DirectionalLight, ListOrder::Enabling> {
  public:
    // ---- Tunable ----
    glm::vec4 color{1.0f};  ///< linear RGBA
    float intensity = 1.0f;

    /// The way the light travels, in world space (unit length).
    glm::vec3 Direction() const;

    /// The first enabled light of `world`, or nullptr.
    static DirectionalLight* MainOf(const World& world) { return FirstIn(world); }
};

}  // namespace engine
