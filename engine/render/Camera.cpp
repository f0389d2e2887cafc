#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {
glm::mat4 Camera::ViewMatrix() const {
    // The engine's axes (x right, y up, z forward) are left-handed as seen on screen; GL looks
    // down -z. Undo the camera's rotation and position, then flip z: a mirror, so faces that are
    // counter-clockwise in the engine arrive clockwise on screen.
    const Transform& t = GetTransform();
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t.Rotation()));
    const glm::mat4 view = rotation * glm::translate(glm::mat4(1.0f), -t.Position());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * view;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClipPlane,
                            farClipPlane);
}

Camera* Camera::MainOf(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : Listed()) {
        if (&c->GetWorld() != &world) continue;
        if (c->GetObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Camera* Camera::Main() {
    World* world = World::CurrentOrNull();
    return world ? MainOf(*world) : nullptr;
}

}  // namespace engine
