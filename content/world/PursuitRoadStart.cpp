/*
 * Passes the end and the scenery kind of the laid opening to the road streaming, once, and then
 * subdivides the opening's meshes patch by patch.
 */
#include "content/world/PursuitRoadStart.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/LevelManager.h"
#include "game/world/EnvironmentManager.h"
#include "game/world/EnvironmentPatch.h"
#include "game/world/MeshSubdivider.h"

namespace content {

void PursuitRoadStart::OnStart() {
    if (!levels || !road) {
        engine::Log::Error("world",
                           "PursuitRoadStart on '{}' needs both the level manager and the "
                           "environment manager; the streamed road starts at z = 0.",
                           GetObject().Name());
        return;
    }
    // With no opening laid, both fields keep what the environment manager already holds, and no
    // patch needs refining.
    if (levels->LaidKind() == game::EnvironmentPatchType::none) return;
    road->roadStartZ = levels->LaidEndZ();
    road->firstCycleType = levels->LaidKind();
    // Any laid kind other than green is looked up in the desert list.
    const bool green = levels->LaidKind() == game::EnvironmentPatchType::green;
    for (const auto& patch :
         green ? levels->instGreenEnvPatchesList : levels->instDesertEnvPatchesList)
        Refine(patch);
}

void PursuitRoadStart::Refine(const engine::Ref<engine::SceneObject>& instance) {
    // as the streamed road's patches are, so the world bend shapes both alike
    auto* patch = instance ? instance->GetComponent<game::EnvironmentPatch>() : nullptr;
    // An empty reference or an object without a patch component is passed over.
    if (!patch) return;
    for (auto& subdivider : patch->meshSubdividers)
        if (subdivider) subdivider->SubdivideMesh();
}

}  // namespace content
