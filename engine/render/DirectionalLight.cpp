#include "engine/render/DirectionalLight.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ComponentList.h"

namespace engine {
namespace {
ComponentList<DirectionalLight>& List() {
    static ComponentList<DirectionalLight> list(true);
    return list;
}
}  // namespace

DirectionalLight::~DirectionalLight() { List().Remove(this); }
void DirectionalLight::OnEnable() { List().Add(this); }
void DirectionalLight::OnDisable() { List().Remove(this); }

glm::vec3 DirectionalLight::Direction() const { return glm::normalize(GetTransform().Forward()); }

DirectionalLight* DirectionalLight::MainOf(const World& world) {
    for (DirectionalLight* l : List().Items())
        if (&l->GetWorld() == &world) return l;
    return nullptr;
}

}  // namespace engine
