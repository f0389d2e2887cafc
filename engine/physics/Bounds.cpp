/*
 * Turns a pair of corners into a centre and half sizes, and goes back to corners to test or grow a
 * box.
 */
#include "engine/physics/Bounds.h"

namespace engine {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    Bounds b;
    b.center = (min + max) * 0.5f;
    // abs tolerates swapped corners: min 4 and max 0 on an axis still give centre 2 and extent 2.
    b.extents = glm::abs(max - min) * 0.5f;
    return b;
}

bool Bounds::Intersects(const Bounds& other) const {
    const glm::vec3 a0 = Min(), a1 = Max(), b0 = other.Min(), b1 = other.Max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z &&
           b0.z <= a1.z;
}

bool Bounds::Contains(const glm::vec3& point) const {
    const glm::vec3 lo = Min(), hi = Max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
           point.z >= lo.z && point.z <= hi.z;
}

void Bounds::Encapsulate(const glm::vec3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

}  // namespace engine
