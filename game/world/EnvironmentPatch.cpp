/*
 * Gathers the subdividers found on a patch and passes its subdivision level to those listed.
 */
#include "game/world/EnvironmentPatch.h"

#include "game/world/MeshSubdivider.h"

namespace game {

void EnvironmentPatch::PopulateMeshSubdividers() {
    // Cleared first, so a repeated call does not list a subdivider twice.
    meshSubdividers.clear();
    for (MeshSubdivider* s : GetObject().GetComponentsInChildren<MeshSubdivider>(true))
        meshSubdividers.emplace_back(s);
}

void EnvironmentPatch::MeshSubdividersSubdivisionLevel() {
    for (auto& s : meshSubdividers)
        if (s) s->subdivisionLevel = subdivisionLevel;
}

}  // namespace game
