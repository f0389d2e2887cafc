#pragma once
// A perspective view from its object's placement, looking along the object's forward axis (+z).
// The main camera is the first enabled camera on an object tagged "MainCamera", or failing that
// the first enabled camera.

#include "engine/core/Component.h"

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Camera : public Component {
public:
    // ---- Tunable ----
    float fieldOfView = 60.0f;     ///< vertical, degrees
    float nearClipPlane = 0.3f;    ///< m
    float farClipPlane = 1000.0f;  ///< m

    ~Camera() override;

    /// World to camera space (right-handed, looking down -z as GL expects).
    glm::mat4 ViewMatrix() const;
    /// Camera to clip space for a viewport of `aspect` = width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;

    /// The main camera of the current world, or nullptr.
    static Camera* Main();
    /// The main camera of `world`, or nullptr.
    static Camera* MainOf(const World& world);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
