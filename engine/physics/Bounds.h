#pragma once
// An axis-aligned box in world space, given by its centre and half sizes. Comparisons are closed:
// boxes that only touch intersect, and a point on a face is contained.

#include <glm/glm.hpp>

namespace engine {

class Bounds {
  public:
    Bounds() = default;
    /// `size` is the full size along each axis (twice the extents).
    Bounds(const glm::vec3& center, const glm::vec3& size) : center(center), extents(size * 0.5f) {}
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);

    glm::vec3 Center() const { return center; }
    /// Half the size along each axis, never negative.
    glm::vec3 Extents() const { return extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    void SetCenter(const glm::vec3& value) { center = value; }
    void SetExtents(const glm::vec3& value) { extents = glm::abs(value); }

    /// True when the boxes overlap or touch on every axis.
    bool Intersects(const Bounds& other) const;
    /// True when the point lies inside or on the surface.
    bool Contains(const glm::vec3& point) const;
    /// Grows the box to include the point.
    void Encapsulate(const glm::vec3& point);

  private:
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
};

}  // namespace engine
