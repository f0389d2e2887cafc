#pragma once
// An axis-aligned box by centre and half extents, in whatever space its owner says (a mesh's
// bounds are in the mesh's own space, a renderer's and a collider's in world space). Comparisons
// are closed: boxes that only touch intersect, and a point on a face is contained.

#include <glm/glm.hpp>

namespace engine {

class Bounds {
public:
    Bounds() = default;
    Bounds(const glm::vec3& center, const glm::vec3& size) : center(center), extents(size * 0.5f) {}
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);

    glm::vec3 Center() const { return center; }
    /// Half the size on each axis.
    glm::vec3 Extents() const { return extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    void SetCenter(const glm::vec3& value) { center = value; }
    /// Negative half sizes count as positive.
    void SetExtents(const glm::vec3& value) { extents = glm::abs(value); }
    void SetMinMax(const glm::vec3& min, const glm::vec3& max);
    /// Grows the box to hold the point.
    void Encapsulate(const glm::vec3& point);
    bool Contains(const glm::vec3& point) const;
    /// True when the boxes overlap or touch on every axis.
    bool Intersects(const Bounds& other) const;
    /// The box that holds this one after `matrix` moves it (corners transformed, then boxed).
    Bounds Transformed(const glm::mat4& matrix) const;

private:
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
};

}  // namespace engine
