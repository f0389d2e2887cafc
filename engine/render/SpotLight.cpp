/*
 * Tells where a lamp points and picks the one that lights a world.
 */
#include "engine/render/SpotLight.h"

#include "engine/core/SceneObject.h"

namespace engine {

glm::vec3 SpotLight::Direction() const {
    return glm::normalize(GetTransform().Forward());
}

bool SpotLight::Shines() const {
    // Alpha is left out: black with alpha 1 does not shine.
    return intensity > 0 && range > 0 && spotAngle > 0 && glm::vec3(color) != glm::vec3(0.0f);
}

const SpotLight* SpotLight::MainOf(const World& world) {
    for (const SpotLight* s : Listed())
        if (&s->GetWorld() == &world && s->Shines()) return s;
    return nullptr;
}

}  // namespace engine
