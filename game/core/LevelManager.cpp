/*
 * Builds the patch pool and sets out the opening road when the component starts. OnStart runs
 * MakePool in any mode, then LayOpening for a police pursuit, which picks a level at random and
 * hands the matching list to Place. Place only moves and activates what MakePool put in the lists,
 * so the pool has to come first.
 */
#include "game/core/LevelManager.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/ModeEnum.h"
#include "game/core/PrefsManager.h"

namespace game {

void LevelManager::OnStart() {
    MakePool();
    if (static_cast<ModeEnum>(PrefsManager::currentMode()) == ModeEnum::policePursuit) LayOpening();
}

void LevelManager::MakePool() {
    envPatchesPoolParent =
        engine::Ref<engine::SceneObject>(GetWorld().CreateObject("EnvPatchesPool"));
    for (int i = 0; i < openingPatches; ++i) {
        instGreenEnvPatchesList.push_back(MakeInactive(greenEnvPatchPrefab));
        instDesertEnvPatchesList.push_back(MakeInactive(desertEnvPatchPrefab));
    }
    instBridgePatch = MakeInactive(bridgePatchPrefab);
    instTunnelPatch = MakeInactive(tunnelPatchPrefab);
}

engine::Ref<engine::SceneObject> LevelManager::MakeInactive(const engine::Template& tmpl) {
    // An unset template gives an empty reference, which still takes its slot in the list, so the
    // patches after it keep their index.
    if (!tmpl) return {};
    engine::SceneObject& instance = GetWorld().Instantiate(tmpl, envPatchesPoolParent.Get());
    instance.SetActive(false);
    return engine::Ref<engine::SceneObject>(instance);
}

void LevelManager::LayOpening() {
    if (infiniteLevels.empty()) return;
    // The pick relies on Range leaving out its upper bound: with 4 levels the index runs from 0 to
    // 3.
    currentInfiniteLevel =
        infiniteLevels[engine::Random::Range(0, static_cast<int>(infiniteLevels.size()))];
    switch (currentInfiniteLevel->firstEnvPatch) {
        case EnvironmentPatchType::green:
            Place(instGreenEnvPatchesList, greenPatchLength);
            break;
        case EnvironmentPatchType::desert:
            Place(instDesertEnvPatchesList, desertPatchLength);
            break;
        default:
            break;
    }
}

void LevelManager::Place(const std::vector<engine::Ref<engine::SceneObject>>& patches,
                         float length) {
    for (size_t i = 0; i < patches.size(); ++i) {
        if (!patches[i]) continue;
        // With the default length the patches stand at z 0, 61.86 and 123.72. An empty slot leaves
        // its stretch bare instead of pulling the next patch forward.
        patches[i]->GetTransform().SetPosition({0, 0, static_cast<float>(i) * length});
        patches[i]->SetActive(true);
    }
}

}  // namespace game
