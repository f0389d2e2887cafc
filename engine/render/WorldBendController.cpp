/*
 * Feeds this controller's pivot and sizes to the WorldBend formulas, so objects placed on the CPU
 * follow the bent road.
 */
#include "engine/render/WorldBendController.h"

#include "engine/render/WorldBend.h"

namespace engine {
glm::vec3 WorldBendController::PivotPosition() const {
    const SceneObject* pivot = bendPivot.Get();
    return pivot ? pivot->GetTransform().Position() : glm::vec3(0.0f);
}

glm::vec3 WorldBendController::BentPosition(const glm::vec3& p) const {
    return WorldBend::BendPoint(p, PivotPosition(), BendSizes());
}

glm::quat WorldBendController::BentRotation(const glm::vec3& p, const glm::vec3& forward,
                                            const glm::vec3& right) const {
    const glm::vec3 pivot = PivotPosition();
    // BendDirection does not keep the length, hence the normalising.
    const glm::vec3 f = glm::normalize(WorldBend::BendDirection(p, forward, pivot, BendSizes()));
    const glm::vec3 r0 = WorldBend::BendDirection(p, right, pivot, BendSizes());
    // Keep the frame orthonormal: up from forward and right, right again from up and forward.
    const glm::vec3 up = glm::normalize(glm::cross(f, r0));
    // up and f are perpendicular unit vectors, so r is unit length as well; r0 may have lost its
    // right angle to f in the bend.
    const glm::vec3 r = glm::cross(up, f);
    return glm::quat_cast(glm::mat3(r, up, f));
}

}  // namespace engine
