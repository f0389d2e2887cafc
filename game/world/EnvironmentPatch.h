#pragma once
// On every patch template: which kind it is and the subdividers that refine its meshes when an
// instance is made. The manager reads only the subdivider list.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EnvironmentPatchType.h"

namespace game {

class MeshSubdivider;

class EnvironmentPatch : public engine::Component {
  public:
    // ---- authored ----
    std::vector<engine::Ref<MeshSubdivider>> meshSubdividers;
    EnvironmentPatchType type = EnvironmentPatchType::none;
    float length = 100;        ///< m along z
    int subdivisionLevel = 2;  ///< copied into the subdividers by MeshSubdividersSubdivisionLevel

    /// Authoring: lists every subdivider on the patch and its descendants, inactive ones too.
    void PopulateMeshSubdividers();
    /// Authoring: gives every listed subdivider the patch's subdivision level.
    void MeshSubdividersSubdivisionLevel();
};

}  // namespace game
