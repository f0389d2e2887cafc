/*
 * Corner pairs are turned into the stored centre and half extents, and the tests compare centre
 * distances with those extents axis by axis.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

// The corners must be ordered, or an extent turns negative; FromMinMax sorts them first. On one
// axis, 2 and 6 give centre 4, extent 2.
void Bounds::SetMinMax(const glm::vec3& min, const glm::vec3& max) {
    center = (min + max) * 0.5f;
    extents = (max - min) * 0.5f;
}

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    Bounds b;
    b.SetMinMax(glm::min(min, max), glm::max(min, max));
    return b;
}

// A default box is a point at the origin, so growing one keeps the origin inside.
void Bounds::Encapsulate(const glm::vec3& point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }

bool Bounds::Contains(const glm::vec3& point) const {
    const glm::vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const glm::vec3 d = glm::abs(other.center - center);
    const glm::vec3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    // The box of the moved box: centre moves as a point, extents grow by |rotation-scale|.
    const glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1.0f));
    // Absolute values stop axes from cancelling out: a quarter turn about z takes extents (2, 1,
    // 0) to (1, 2, 0).
    glm::vec3 e(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        e += glm::abs(glm::vec3(matrix[axis])) * extents[axis];
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}

}  // namespace engine
