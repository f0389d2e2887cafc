#pragma once
// The sun: parallel light shining along its object's forward axis. The first enabled one of a
// world lights the scene.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class DirectionalLight : public Component {
public:
    // ---- Tunable ----
    glm::vec4 color{1.0f};  ///< linear RGBA
    float intensity = 1.0f;

    ~DirectionalLight() override;

    /// The way the light travels, in world space (unit length).
    glm::vec3 Direction() const;

    /// The first enabled light of `world`, or nullptr.
    static DirectionalLight* MainOf(const World& world);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
