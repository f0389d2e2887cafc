#pragma once
// The running world: every scene object, the frame loop and its clocks, routines, tasks, timed
// calls, scenes and the subsystems. One world is current at a time (World::Current); the static
// facades (Time, Random, Input, ...) read it.
//
// ORDER OF ONE FRAME (World::Step), fixed and tested:
//   1. Physics steps due (scaled time accumulated in steps of 0.02 s; none at time scale 0).
//      For each step: components' OnPhysicsStep; subsystems' OnPhysicsStep (the physics world
//      steps, then trigger enter/stay and collision enter are delivered); routines waiting for
//      a physics step.
//   2. Input: subsystems' OnInput.
//   3. Start of life: OnStart of components enabled since the last start stage (objects made or
//      switched on during this stage get theirs next frame).
//   4. Frame callbacks: OnFrame.
//   5. Routines waiting for a frame, for seconds (scaled or real) or for a condition.
//   6. Timed calls (Invoke, InvokeRepeating).
//   7. Task continuations (Delay).
//   8. Tweens: subsystems' OnTweens.
//   9. After-frame callbacks: OnAfterFrame.
//  10. Present: subsystems' OnPresent (sound placement, drawing).
//  11. Deferred destruction: OnDisable, then OnDestroy, parents before children; then a scene
//      switch that is due.
//
// Lifecycle: OnCreate and OnEnable run when an object first becomes active in the world (at once,
// not deferred), children before parents, component by component in the order they were added.
// OnDisable and OnDestroy run parents before children.

#include <deque>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Subsystem.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TimedCalls.h"

namespace engine {

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world; asserts that one exists.
    static World& Current();
    static World* CurrentOrNull();
    /// Makes this world the current one (a new world makes itself current).
    void MakeCurrent();

    // ---- Objects ----

    /// A new empty, active object; a root unless `parent` is given.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Builds the template on a new root and brings it to life (unless the template left it
    /// inactive). Placement is in world space; `parent` nullptr makes a root.
    SceneObject& Instantiate(const Template& tmpl, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Template& tmpl, const glm::vec3& position,
                             const glm::quat& rotation, SceneObject* parent = nullptr);
    /// Destroys at the end of the frame (at once when no frame is running).
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    /// Keeps a root object alive across scene changes.
    void KeepAcrossScenes(SceneObject& root);

    /// First component of type T in the world (active objects unless asked), depth first.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// First active object with this name.
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    size_t RootCount() const { return roots.size(); }
    SceneObject* RootAt(size_t i) const { return roots[i].get(); }

    // ---- Frame ----

    /// Runs one frame of `unscaledDt` real seconds (see the order above).
    void Step(float unscaledDt);
    bool InFrame() const { return inFrame; }
    TimeState& GetTime() { return time; }
    const TimeState& GetTime() const { return time; }

    SceneManager& Scenes() { return scenes; }
    RoutineScheduler& Routines() { return routines; }
    TaskScheduler& Tasks() { return tasks; }
    TimedCalls& Calls() { return timedCalls; }

    /// Subsystems are driven in the order added; the world does not own them.
    void AddSubsystem(Subsystem& subsystem);
    void RemoveSubsystem(Subsystem& subsystem);
    /// The first subsystem of type T (or derived), or nullptr. Cheap enough for every frame: the
    /// answer is remembered until the set of subsystems (or the world asked) changes.
    template <typename T>
    T* GetSubsystem() const;

    /// Number of components visited by each loop (for tests and benchmarks).
    size_t LoopCount(LoopMask loop) const;

  private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;

    enum Loop { PhysicsLoop = 0, FrameLoop = 1, AfterFrameLoop = 2 };
    class ActivityCache;

    void RunPhysicsSteps();
    void RunStartStage();
    void RunLoop(Loop loop);
    void RunDestroyStage();

    // lifecycle plumbing used by SceneObject and Component
    void AttachRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> TakeOwnership(SceneObject& object);
    void WakeComponent(Component& c);
    void WakeComponent(Component& c, ActivityCache& ownerActivity);
    void StopRoutines(Component& c);
    void BringToLife(SceneObject& subtreeRoot);
    void PutToSleep(SceneObject& subtreeRoot);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddToLoops(Component& c);
    void RemoveFromLoops(Component& c);
    void TearDown(SceneObject& object);
    void TearDown(Component& component);
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void MarkInWorld(SceneObject& subtreeRoot, bool inWorld);

    TimeState time;
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<Component*> loops[3];
    bool loopDirty[3] = {false, false, false};
    std::vector<Component*> startQueue;
    std::vector<Component*> startBatch;
    std::vector<Ref<SceneObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    RoutineScheduler routines;
    TaskScheduler tasks;
    TimedCalls timedCalls;
    SceneManager scenes{*this};
    std::vector<Subsystem*> subsystems;
    // Unique over the process, renewed whenever `subsystems` changes: GetSubsystem's cache key.
    uint64_t subsystemStamp = 0;
    // While a scene is being prepared in the background, new roots go here instead of the world.
    std::vector<std::unique_ptr<SceneObject>>* staging = nullptr;
    bool inFrame = false;
    int walkDepth = 0;  // lifecycle walks in progress; destruction waits for them
    // One object list per walk depth, kept between walks so that switching a subtree on or off
    // allocates nothing once warm; a deque because a nested walk may add a level while an outer
    // one still reads its own.
    std::deque<std::vector<SceneObject*>> walkOrders;
    std::vector<SceneObject*>& WalkOrder();
    int buildingSceneIndex = -1;
};

// ---- templates ----

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& root : roots)
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& root : roots)
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <typename T>
T* World::GetSubsystem() const {
    struct Cache {
        uint64_t stamp = 0;
        T* found = nullptr;
    };
    static Cache cache;  // one per subsystem type
    if (cache.stamp == subsystemStamp) return cache.found;
    T* found = nullptr;
    for (Subsystem* s : subsystems)
        if ((found = dynamic_cast<T*>(s))) break;
    cache = {subsystemStamp, found};
    return found;
}

}  // namespace engine
