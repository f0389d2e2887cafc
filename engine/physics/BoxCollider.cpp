/*
 * Keeps the box in local space, calls ShapeChanged after each edit, and works out world values
 * from the transform on request.
 */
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
    // abs undoes a mirroring scale: size 2 scaled by -3 gives 3.
    return glm::abs(size * 0.5f * GetTransform().LossyScale());
}

Bounds BoxCollider::GetBounds() const {
    return Bounds(center, size).Transformed(GetTransform().LocalToWorld());
}

}  // namespace engine
