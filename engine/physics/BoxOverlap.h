#pragma once
// Whether two oriented boxes overlap, by the separating axis test over their 15 candidate axes.
// Triggers need no more than that: no contact points, no persistent manifold, and a box that
// has moved apart stops touching at once.

#include <glm/glm.hpp>

namespace engine {

class BoxOverlap {
  public:
    struct Box {
        glm::vec3 center{0.0f};
        glm::mat3 axes{1.0f};  ///< columns: the box's local x, y and z in world space, unit length
        glm::vec3 halfExtents{0.5f};
    };

    /// True when the boxes overlap or their faces are at most `tolerance` apart.
    static bool Touching(const Box& a, const Box& b, float tolerance);
};

}  // namespace engine
