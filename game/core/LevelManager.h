#pragma once
// The opening road of a police pursuit run: before the first frame it makes a small pool of
// patches (three green, three desert, a bridge and a tunnel, all inactive under "EnvPatchesPool")
// and, in police pursuit mode only, lays the first three patches of a randomly chosen level's
// scenery kind (green or desert; other kinds lay nothing). It does not talk to the road
// streaming; the scene reads what it laid to start the streamed road behind it.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/core/InfiniteLevel.h"

namespace game {

class LevelManager : public engine::Component {
  public:
    static constexpr int openingPatches = 3;

    // ---- authored ----
    std::vector<InfiniteLevel> infiniteLevels;
    engine::Template greenEnvPatchPrefab;
    engine::Template desertEnvPatchPrefab;
    engine::Template bridgePatchPrefab;
    engine::Template tunnelPatchPrefab;
    float greenPatchLength = 61.85996f;    ///< m
    float desertPatchLength = 61.85996f;   ///< m
    float bridgePatchLength = 185.57988f;  ///< m
    float tunnelPatchLength = 185.57988f;  ///< m

    // ---- running ----
    std::optional<InfiniteLevel> currentInfiniteLevel;
    engine::Ref<engine::SceneObject> envPatchesPoolParent;
    std::vector<engine::Ref<engine::SceneObject>> instGreenEnvPatchesList;
    std::vector<engine::Ref<engine::SceneObject>> instDesertEnvPatchesList;
    engine::Ref<engine::SceneObject> instBridgePatch;
    engine::Ref<engine::SceneObject> instTunnelPatch;

    /// The scenery kind of the opening laid before the first frame; none when nothing was laid.
    EnvironmentPatchType LaidKind() const { return laidKind; }
    /// m, where the laid opening ends along z (0 when nothing was laid).
    float LaidEndZ() const { return laidEndZ; }

    void OnStart() override;

  private:
    void MakePool();
    engine::Ref<engine::SceneObject> MakeInactive(const engine::Template& tmpl);
    void LayOpening();
    void Place(const std::vector<engine::Ref<engine::SceneObject>>& patches, float length,
               EnvironmentPatchType kind);

    EnvironmentPatchType laidKind = EnvironmentPatchType::none;
    float laidEndZ = 0;
};

}  // namespace game
