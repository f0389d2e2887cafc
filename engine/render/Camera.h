#pragma once
// A perspective view from its object's placement, looking along the object's forward axis (+z).
// The main camera is the first enabled camera on an object tagged "MainCamera", or failing that
// the first enabled camera.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ListedComponent.h"

namespace engine {

class Camera : public ListedComponent<Camera, ListOrder::Enabling> {
  public:
    // ---- Tunable ----
    float fieldOfView = 60.0f;     ///< vertical, degrees
    float nearClipPlane = 0.3f;    ///< m
    float farClipPlane = 1000.0f;  ///< m

    /// World to camera space (right-handed, looking down -z as GL expects).
    glm::mat4 ViewMatrix() const;
    /// Camera to clip space for a viewport of `aspect` = width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;

    /// The main camera of the current world, or nullptr.
    static Camera* Main();
    /// The main camera of `world`, or nullptr.
    static Camera* MainOf(const World& world);
};

}  // namespace engine
