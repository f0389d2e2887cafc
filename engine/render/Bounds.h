#pragma once
// An axis-aligned box by centre and half extents, in whatever space its owner says (a mesh's
// bounds are in the mesh's own space, a renderer's in world space).

#include <glm/glm.hpp>

namespace engine {

class Bounds {
public:
    Bounds() = default;
    Bounds(const glm::vec3& center, const glm::vec3& size) : center(center), extents(size * 0.5f) {}

    glm::vec3 Center() const { return center; }
    /// Half the size on each axis.
    glm::vec3 Extents() const { return extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    void SetMinMax(const glm::vec3& min, const glm::vec3& max);
    /// Grows the box to hold the point.
    void Encapsulate(const glm::vec3& point);
    bool Contains(const glm::vec3& point) const;
    /// The box that holds this one after `matrix` moves it (corners transformed, then boxed).
    Bounds Transformed(const glm::mat4& matrix) const;

private:
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
};

}  // namespace engine
