#pragma once
// What a ray found: the point on the surface, its outward normal, the distance from the ray's
// origin along its direction, and the collider that was hit.

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct RaycastHit {
    glm::vec3 point{0.0f};   ///< world position of the hit, m
    glm::vec3 normal{0.0f};  ///< unit surface normal at the hit, world space
    float distance = 0;      ///< from the ray's origin, m
    Collider* collider = nullptr;

    /// The body the collider moves with, or nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;
    /// The object carrying the collider (asserts that there was a hit).
    SceneObject& Object() const;
};

}  // namespace engine
