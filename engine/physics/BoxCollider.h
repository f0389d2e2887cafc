#pragma once
// A box-shaped collider: `size` along the object's own axes around `center`, both in the object's
// local space (so the object's scale applies).

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    glm::vec3 Center() const { return center; }
    glm::vec3 Size() const { return size; }
    /// Local offset of the box centre, m.
    void SetCenter(const glm::vec3& value);
    /// Full local size, m; negative components count as positive.
    void SetSize(const glm::vec3& value);

    /// World-space centre of the box.
    glm::vec3 WorldCenter() const;
    /// World-space half sizes along the box's own (rotated) axes.
    glm::vec3 WorldHalfExtents() const;

    Bounds GetBounds() const override;

  private:
    // ---- authored ----
    glm::vec3 center{0.0f};  ///< m, local
    glm::vec3 size{1.0f};    ///< m, local
};

}  // namespace engine
