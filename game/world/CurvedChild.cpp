/*
 * Stores the object's offset in the car's local frame once at start, then turns it back into a
 * world point after each frame and bends its position and rotation.
 */
#include "game/world/CurvedChild.h"

#include "engine/core/SceneObject.h"
#include "engine/render/WorldBendController.h"
#include "game/core/ReferencesManager.h"

namespace game {

void CurvedChild::OnStart() {
    if (ReferencesManager* registry = ReferencesManager::Instance())
        worldBendingController = registry->worldBendingController;
    // The car must be set by now; one assigned later is followed at offset zero.
    if (car) localOffset = car->GetTransform().InverseTransformPoint(GetTransform().Position());
}

void CurvedChild::OnAfterFrame() {
    if (!worldBendingController || !car) return;
    const engine::Transform& anchor = car->GetTransform();
    const glm::vec3 p = anchor.TransformPoint(localOffset);
    GetTransform().SetPositionAndRotation(
        worldBendingController->BentPosition(p),
        worldBendingController->BentRotation(p, anchor.Forward(), anchor.Right()));
}

}  // namespace game
