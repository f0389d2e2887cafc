/*
 * Colours are looked up by property name in one place, Find: built-in names lead to their own
 * fields, other names to a linear search of the extra colours. Setting, reading and testing a
 * property all go through it.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {

glm::vec4* Material::Find(std::string_view property) {
    if (property == "_Color" || property == "_BaseColor") return &baseColor;
    if (property == "_EmissionColor") return &emissionColor;
    for (auto& [key, value] : extraColors)
        if (key == property) return &value;
    return nullptr;
}

const glm::vec4* Material::Find(std::string_view property) const {
    return const_cast<Material*>(this)->Find(property);
}

void Material::SetColor(std::string_view property, const glm::vec4& color) {
    if (glm::vec4* slot = Find(property)) {
        *slot = color;
        return;
    }
    // Only a name not seen before gets here. Growing the vector can move its entries, so a pointer
    // from Find must not be kept past this.
    extraColors.emplace_back(std::string(property), color);
}

glm::vec4 Material::GetColor(std::string_view property) const {
    if (const glm::vec4* slot = Find(property)) return *slot;
    Log::Warning("render", "Material '{}' has no colour property '{}'; reading black.", name,
                 property);
    return glm::vec4(0.0f, 0.0f, 0.0f, 0.0f);
}

bool Material::HasProperty(std::string_view property) const { return Find(property) != nullptr; }

}  // namespace engine
