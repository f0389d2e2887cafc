/*
 * Normalizes the transform's forward axis to give the light's direction.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/SceneObject.h"

namespace engine {
glm::vec3 DirectionalLight::Direction() const {
    return glm::normalize(GetTransform().Forward());
}

}  // namespace engine
