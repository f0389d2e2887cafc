#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& value) {
    center = value;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& value) {
    size = glm::abs(value);
    ShapeChanged();
}

glm::vec3 BoxCollider::WorldCenter() const {
    return GetTransform().TransformPoint(center);
}

glm::vec3 BoxCollider::WorldHalfExtents() const {
    return glm::abs(size * 0.5f * GetTransform().LossyScale());
}

Bounds BoxCollider::GetBounds() const {
    // The box's axes in world space carry rotation and scale; the world box around it reaches
    // as far along each world axis as the absolute sum of those axes' components.
    const glm::mat3 axes(GetTransform().LocalToWorld());
    const glm::vec3 half = size * 0.5f;
    glm::vec3 reach(0.0f);
    for (int i = 0; i < 3; ++i) reach += glm::abs(axes[i] * half[i]);
    Bounds b;
    b.SetCenter(WorldCenter());
    b.SetExtents(reach);
    return b;
}

}  // namespace engine
