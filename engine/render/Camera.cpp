#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ComponentList.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {
ComponentList<Camera>& List() {
    static ComponentList<Camera> list(true);
    return list;
}
}  // namespace

Camera::~Camera() { List().Remove(this); }
void Camera::OnEnable() { List().Add(this); }
void Camera::OnDisable() { List().Remove(this); }

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::vec3 eye = t.Position();
    return glm::lookAt(eye, eye + t.Forward(), t.Up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClipPlane,
                            farClipPlane);
}

Camera* Camera::MainOf(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : List().Items()) {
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
