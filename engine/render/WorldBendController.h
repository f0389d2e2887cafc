#pragma once
// Drives the world bend (see WorldBend.h): the pivot the bend is measured from and the two bend
// sizes. The drawing backend bends every vertex with the first enabled controller of the world;
// BentPosition and BentRotation give game code the same placement on the CPU, for objects that
// must sit exactly where the bent road is drawn.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ListedComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class WorldBendController : public ListedComponent<WorldBendController, ListOrder::Enabling> {
  public:
    // ---- Tunable ----
    float horizontalBendSize = 0.0f;  ///< m of sideways shift at WorldBend::kReferenceDistance
    float verticalBendSize = 0.0f;    ///< m of rise at WorldBend::kReferenceDistance

    /// The bend is measured from this object's position; without one, from the world origin.
    void SetBendPivot(Transform& pivot) { bendPivot = &pivot.GetObject(); }
    void SetBendPivot(SceneObject* pivot) { bendPivot = pivot; }
    SceneObject* BendPivot() const { return bendPivot.Get(); }
    glm::vec3 PivotPosition() const;

    void SetHorizontalBendSize(float value) { horizontalBendSize = value; }
    void SetVerticalBendSize(float value) { verticalBendSize = value; }
    glm::vec2 BendSizes() const { return {horizontalBendSize, verticalBendSize}; }

    /// Where the bend draws the world point `p`.
    glm::vec3 BentPosition(const glm::vec3& p) const;
    /// The rotation of an object drawn at the bent place of `p` whose straight-world forward and
    /// right axes are `forward` and `right`: those axes turned by the bend at p.
    glm::quat BentRotation(const glm::vec3& p, const glm::vec3& forward,
                           const glm::vec3& right) const;

    /// The first enabled controller of `world`, or nullptr (no bend).
    static WorldBendController* ActiveOf(const World& world) { return FirstIn(world); }

  private:
    Ref<SceneObject> bendPivot;
};

}  // namespace engine
