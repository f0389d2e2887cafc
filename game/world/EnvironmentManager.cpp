/*
 * Lays road patches end to end along z from one pool per kind and reuses the oldest once the
 * player has passed it. OnStart fills the pools, picks the first scenery kind and lays the opening
 * stretch. After that OnFrame tests the front of activePatches, and RecyclePatch follows each
 * removal with an attempt to lay one new patch. normalPatchCounter, currentCycleType and
 * justSpawnedSpecial decide between them what that patch is, and Lay moves spawnZ on by its
 * length.
 */
#include "game/world/EnvironmentManager.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/world/EnvironmentPatch.h"
#include "game/world/MeshSubdivider.h"

namespace game {

int EnvironmentManager::GetCycleLength(EnvironmentPatchType type) const {
    switch (type) {
        case EnvironmentPatchType::green:
            return greenCycleLength;
        case EnvironmentPatchType::desert:
            return desertCycleLength;
        case EnvironmentPatchType::cityDowntown:
            return cityDowntownCycleLength;
        case EnvironmentPatchType::cityResidential:
            return cityResidentialCycleLength;
        case EnvironmentPatchType::village:
            return villageCycleLength;
        default:
            return 12;
    }
}

void EnvironmentManager::OnStart() {
    // The pools come before the first Lay, because drawing from an empty pool instantiates an
    // unrefined patch and logs an error.
    PrewarmPool(greenPrefab, greenPool, initialCount);
    PrewarmPool(desertPrefab, desertPool, initialCount);
    PrewarmPool(cityDowntownPrefab, cityDowntownPool, initialCount);
    PrewarmPool(cityResidentialPrefab, cityResidentialPool, initialCount);
    PrewarmPool(villagePrefab, villagePool, initialCount);
    PrewarmPool(tunnelPrefab, tunnelPool, specialPoolSize);
    PrewarmPool(bridgePrefab, bridgePool, specialPoolSize);
    if (firstCycleType != EnvironmentPatchType::none)
        currentCycleType = firstCycleType;
    else if (!normalTypes.empty())
        currentCycleType =
            normalTypes[engine::Random::Range(0, static_cast<int>(normalTypes.size()))];
    spawnZ = roadStartZ;
    // The opening patches share one kind and count towards its cycle. With 12 laid, green (length
    // 12) is followed by a special at the first recycle, while cityDowntown (14) lays two more
    // normal patches first.
    for (int i = 0; i < initialCount; ++i) SpawnNormalPatch();
}

void EnvironmentManager::OnFrame() {
    if (activePatches.empty() || !player) return;
    const ActivePatch& oldest = activePatches.front();
    // An entry whose object is gone has no position to test, so it is dropped at once; left at the
    // front it would hold up the patches behind it.
    if (!oldest.go) {
        RecyclePatch();
        return;
    }
    // A patch's position is its near edge, so adding the length gives its far end. One laid at z 0
    // with length 100 is recycled once the player is beyond z 120.
    if (oldest.go->GetTransform().Position().z + oldest.length <
        player->GetTransform().Position().z - recycleDistance)
        RecyclePatch();
}

void EnvironmentManager::PrewarmPool(const engine::Template& tmpl, Pool& pool, int count) {
    if (!tmpl) return;
    // every instance refines the same template meshes the same way
    MeshSubdivider::Refinements refined;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& instance = GetWorld().Instantiate(tmpl, &GetObject());
        // The name must keep the template's name as its prefix, since ReturnToPool finds the pool
        // by it. The number runs on across all kinds.
        instance.SetName(fmt::format("{} ({})", tmpl.name, instancesMade++));
        instance.SetActive(false);
        pool.emplace_back(instance);
        if (auto* patch = instance.GetComponent<EnvironmentPatch>())
            for (auto& subdivider : patch->meshSubdividers)
                if (subdivider) subdivider->SubdivideMesh(&refined);
    }
}

engine::SceneObject* EnvironmentManager::GetFromPool(const engine::Template& tmpl, Pool& pool) {
    // Entries whose object no longer exists are discarded on the way to a live one.
    while (!pool.empty()) {
        engine::Ref<engine::SceneObject> instance = pool.front();
        pool.pop_front();
        if (instance) return instance.Get();
    }
    if (!tmpl) {
        engine::Log::Error("world", "Pool Empty");
        engine::Log::Error("world",
                           "EnvironmentManager on '{}' has no template for the patch it must lay; "
                           "set every patch template in the scene.",
                           GetObject().Name());
        return nullptr;
    }
    // An instance made here is named like the prewarmed ones, so recycling puts it into the same
    // pool, which grows by one.
    engine::SceneObject& instance = GetWorld().Instantiate(tmpl, &GetObject());
    instance.SetName(fmt::format("{} ({})", tmpl.name, instancesMade++));
    instance.SetActive(false);
    engine::Log::Error("world", "Pool Empty");
    return &instance;
}

void EnvironmentManager::ReturnToPool(engine::SceneObject& instance) {
    // The order of the rows matters: a template name that begins another's also matches the
    // other's instances, and the earlier row takes them.
    const std::array<std::pair<const engine::Template*, Pool*>, 7> pools{{
        {&greenPrefab, &greenPool},
        {&desertPrefab, &desertPool},
        {&cityDowntownPrefab, &cityDowntownPool},
        {&cityResidentialPrefab, &cityResidentialPool},
        {&villagePrefab, &villagePool},
        {&tunnelPrefab, &tunnelPool},
        {&bridgePrefab, &bridgePool},
    }};
    for (const auto& [tmpl, pool] : pools) {
        if (!*tmpl || !instance.Name().starts_with(tmpl->name)) continue;
        pool->emplace_back(instance);
        return;
    }
    GetWorld().Destroy(instance);
}

void EnvironmentManager::RecyclePatch() {
    if (activePatches.empty()) return;
    // The reference is copied out because pop_front destroys the entry that holds it.
    engine::Ref<engine::SceneObject> oldest = activePatches.front().go;
    activePatches.pop_front();
    // The old patch goes back before the new one is laid, so a kind whose whole pool is on the
    // road can reuse it at once instead of instantiating.
    if (oldest) {
        oldest->SetActive(false);
        ReturnToPool(*oldest);
    }
    // The patch after a special opens the next cycle. The counter restarts at 0 and
    // SpawnNormalPatch makes it 1, so a cycle length of 8 gives eight normal patches before the
    // next special.
    if (justSpawnedSpecial) {
        normalPatchCounter = 0;
        currentCycleType = DrawNextCycleType();
        SpawnNormalPatch();
        justSpawnedSpecial = false;
    } else if (normalPatchCounter < GetCycleLength(currentCycleType)) {
        SpawnNormalPatch();
    } else {
        SpawnSpecialPatch();
        normalPatchCounter = 0;
        justSpawnedSpecial = true;
    }
}

EnvironmentPatchType EnvironmentManager::DrawNextCycleType() const {
    // Drawing "until one differs" would never end for a list of one kind; drawing among the
    // entries that differ gives the same odds and always ends.
    int differing = 0;
    for (EnvironmentPatchType t : normalTypes)
        if (t != currentCycleType) ++differing;
    if (differing == 0) return currentCycleType;
    int pick = engine::Random::Range(0, differing);
    // pick counts down on differing entries alone, as the && skips the decrement for the current
    // kind. With green, desert, village and desert current, a pick of 1 passes green and returns
    // village.
    for (EnvironmentPatchType t : normalTypes)
        if (t != currentCycleType && pick-- == 0) return t;
    return currentCycleType;
}

void EnvironmentManager::SpawnNormalPatch() {
    Lay(KindOf(currentCycleType));
    normalPatchCounter += 1;
}

void EnvironmentManager::SpawnSpecialPatch() {
    Lay(LaysTunnel(engine::Random::Value()) ? KindOf(EnvironmentPatchType::tunnel)
                                            : KindOf(EnvironmentPatchType::bridge));
}

EnvironmentManager::Kind EnvironmentManager::KindOf(EnvironmentPatchType type) {
    switch (type) {
        case EnvironmentPatchType::green:
            return {&greenPrefab, &greenPool, greenLength};
        case EnvironmentPatchType::desert:
            return {&desertPrefab, &desertPool, desertLength};
        case EnvironmentPatchType::cityDowntown:
            return {&cityDowntownPrefab, &cityDowntownPool, cityDowntownLength};
        case EnvironmentPatchType::cityResidential:
            return {&cityResidentialPrefab, &cityResidentialPool, cityResidentialLength};
        case EnvironmentPatchType::village:
            return {&villagePrefab, &villagePool, villageLength};
        case EnvironmentPatchType::tunnel:
            return {&tunnelPrefab, &tunnelPool, tunnelLength};
        case EnvironmentPatchType::bridge:
            return {&bridgePrefab, &bridgePool, bridgeLength};
        default:
            // Null pointers mark a value with no scenery; Lay then leaves a 100 m gap.
            return {nullptr, nullptr, 100};
    }
}

void EnvironmentManager::Lay(const Kind& kind) {
    // GetFromPool takes references, so these empty ones stand in for null pointers and lead to its
    // error path.
    static const engine::Template noTemplate;
    static Pool noPool;
    engine::SceneObject* instance =
        GetFromPool(kind.prefab ? *kind.prefab : noTemplate, kind.pool ? *kind.pool : noPool);
    // A patch that could not be made leaves its stretch of road empty.
    if (instance) {
        // The patch is moved while still off, so it does not show at its former place.
        instance->GetTransform().SetPositionAndRotation({0, 0, spawnZ}, glm::quat(1, 0, 0, 0));
        instance->SetActive(true);
        activePatches.push_back({engine::Ref<engine::SceneObject>(instance), kind.length});
    }
    spawnZ += kind.length;
}

}  // namespace game
