/*
 * Lays one still patch at the start, compares the rider's z with a fixed distance each frame, and
 * retires both the patch and itself once that is reached.
 */
#include "content/world/RoadBehindStart.h"

#include "content/world/PatchTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/world/EnvironmentManager.h"

namespace content {

void RoadBehindStart::OnStart() {
    if (!road) {
        engine::Log::Error("world",
                           "RoadBehindStart on '{}' has no environment manager; no road is laid "
                           "behind the start.",
                           GetObject().Name());
        SetEnabled(false);
        return;
    }
    const game::EnvironmentPatchType kind = road->currentCycleType;
    const float length = PatchTemplates::LengthOf(kind);
    engine::SceneObject& laid = GetWorld().Instantiate(PatchTemplates::ViewOf(kind), &GetObject());
    // A patch runs from its local z = 0 along +z, so a 100 m one set at -100 covers -100 to 0.
    laid.GetTransform().SetPosition({0, 0, -length});
    patch = engine::Ref<engine::SceneObject>(laid);
}

void RoadBehindStart::OnFrame() {
    const engine::SceneObject* rider = road ? road->player.Get() : nullptr;
    // A missing rider only puts the check off to a later frame.
    if (!rider || !patch) return;
    if (rider->GetTransform().Position().z < game::EnvironmentManager::recycleDistance) return;
    patch->SetActive(false);
    patch = {};
    SetEnabled(false);  // nothing more to do: out of the frame lists
}

}  // namespace content
