#pragma once
// A contact between two solid colliders, as seen by one side: everything is about the other side.

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct Collision {
    Collider* collider = nullptr;    ///< the other collider
    Rigidbody* rigidbody = nullptr;  ///< the body the other collider moves with, or nullptr
    glm::vec3 point{0.0f};           ///< a contact point, world space
    glm::vec3 normal{0.0f};          ///< unit normal pointing from the other side towards this one
    glm::vec3 relativeVelocity{0.0f};  ///< this side's velocity minus the other's, m/s

    /// The object carrying the other collider.
    SceneObject& Object() const;
};

}  // namespace engine
