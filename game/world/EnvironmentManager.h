#pragma once
// Streams the road: keeps `initialCount` patches laid end to end along +z ahead of the rider and
// recycles the oldest once it has fallen 20 m behind, at most one per frame. Normal patches come
// in cycles of one scenery kind; one tunnel or bridge is laid between two cycles. Every instance
// is made (and refined) before the first frame and pooled per kind; during play patches are only
// switched on, moved and switched off.

#include <array>
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FramePool.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/core/EnvironmentPatchType.h"

namespace game {

class EnvironmentManager : public engine::Component {
  public:
    /// A patch on the road and the length it was laid with (the manager's setting for its kind).
    struct ActivePatch {
        engine::Ref<engine::SceneObject> go;
        float length = 0;  ///< m
    };
    // Queues that are pushed at one end and popped at the other make and drop blocks as they
    // go; the pool keeps them.
    template <typename T>
    using Queue = std::deque<T, engine::FramePool::Allocator<T>>;
    using Pool = Queue<engine::Ref<engine::SceneObject>>;

    /// How far behind the rider a patch's end must be before it is recycled, m.
    static constexpr float recycleDistance = 20;
    /// Instances made per special kind.
    static constexpr int specialPoolSize = 2;

    // ---- authored ----
    engine::Template greenPrefab;
    float greenLength = 100;  ///< m
    int greenCycleLength = 12;
    engine::Template desertPrefab;
    float desertLength = 100;
    int desertCycleLength = 10;
    engine::Template cityDowntownPrefab;
    float cityDowntownLength = 100;
    int cityDowntownCycleLength = 14;
    engine::Template cityResidentialPrefab;
    float cityResidentialLength = 100;
    int cityResidentialCycleLength = 8;
    engine::Template villagePrefab;
    float villageLength = 100;
    int villageCycleLength = 8;
    engine::Template tunnelPrefab;
    float tunnelLength = 300;
    engine::Template bridgePrefab;
    float bridgeLength = 300;
    int initialCount = 12;  ///< patches alive at any time, and pool size per normal kind
    float roadStartZ = 0;   ///< m, where the first streamed patch starts
    /// The kind of the first cycle; none draws it among normalTypes.
    EnvironmentPatchType firstCycleType = EnvironmentPatchType::none;
    engine::Ref<engine::SceneObject> player;  ///< only its z is read

    // ---- running ----
    Queue<ActivePatch> activePatches;  ///< oldest first
    float spawnZ = 0;                  ///< m, where the next patch starts
    int normalPatchCounter = 0;
    EnvironmentPatchType currentCycleType = EnvironmentPatchType::none;
    std::vector<EnvironmentPatchType> normalTypes{
        EnvironmentPatchType::green, EnvironmentPatchType::desert,
        EnvironmentPatchType::cityDowntown, EnvironmentPatchType::cityResidential,
        EnvironmentPatchType::village};
    Pool greenPool, desertPool, cityDowntownPool, cityResidentialPool, villagePool, tunnelPool,
        bridgePool;
    bool justSpawnedSpecial = false;

    /// A special patch is a tunnel for a draw in [0, 1] above one half, else a bridge.
    static bool LaysTunnel(float draw) { return draw > 0.5f; }
    /// The cycle-length setting of a normal kind; 12 for any other value.
    int GetCycleLength(EnvironmentPatchType type) const;

    /// Makes `count` inactive instances of `tmpl` under the manager, refined by their patch's
    /// subdividers (the instances share each refined mesh), into `pool`.
    void PrewarmPool(const engine::Template& tmpl, Pool& pool, int count);
    /// The oldest pooled instance; an empty pool makes an unrefined one and logs an error.
    engine::SceneObject* GetFromPool(const engine::Template& tmpl, Pool& pool);
    /// Back into the pool whose template name begins the instance's name (first match in kind
    /// order); an instance of no known template is destroyed.
    void ReturnToPool(engine::SceneObject& instance);
    void SpawnNormalPatch();
    void SpawnSpecialPatch();
    void RecyclePatch();

    void OnStart() override;
    void OnFrame() override;

  private:
    struct Kind {
        const engine::Template* prefab;
        Pool* pool;
        float length;
    };
    Kind KindOf(EnvironmentPatchType type);
    void Lay(const Kind& kind);
    /// A normal kind other than the current one, drawn uniformly among the entries of
    /// normalTypes that differ; the current kind when every entry equals it.
    EnvironmentPatchType DrawNextCycleType() const;

    int instancesMade = 0;  // suffix of instance names
};

}  // namespace game
