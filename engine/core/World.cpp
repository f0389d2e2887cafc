/*
 * Owns the scene objects of a world and drives their components frame by frame. Instantiate links
 * a finished subtree into the tree and wakes it: OnCreate, then OnEnable, then OnStart at the next
 * start stage, after which a component sits in up to three loop lists. Lifecycle walks raise
 * `walkDepth` and Step sets `inFrame`; while either holds, Destroy only queues, so the raw
 * pointers in lists and walks stay valid until the destroy stage.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {
namespace {

World* current = nullptr;
// Shared by all worlds, so no two worlds, and no two states of one world's subsystem list, get the
// same stamp.
uint64_t lastSubsystemStamp = 0;

// Depth first, children before their parent: the order of coming to life.
void CollectPostOrder(SceneObject& o, std::vector<SceneObject*>& out) {
    if (!o.ActiveSelf()) return;
    for (size_t i = 0; i < o.ChildCount(); ++i) CollectPostOrder(*o.Child(i), out);
    out.push_back(&o);
}

// Depth first, parents before their children: the order of going away.
void CollectPreOrder(SceneObject& o, std::vector<SceneObject*>& out, bool includeInactive) {
    // Sleep and teardown include inactive objects, because a child switched off by its own flag
    // may still have routines to stop or an OnDestroy to receive.
    if (!includeInactive && !o.ActiveSelf()) return;
    out.push_back(&o);
    for (size_t i = 0; i < o.ChildCount(); ++i) CollectPreOrder(*o.Child(i), out, includeInactive);
}

// Counts a lifecycle walk so that destruction requested inside it waits for its end.
struct WalkGuard {
    int& depth;
    explicit WalkGuard(int& d) : depth(d) { ++depth; }
    ~WalkGuard() { --depth; }
};

constexpr size_t kLoopRoom = 4096;

}  // namespace

// An object's ActiveInHierarchy during a lifecycle walk: the parents are walked again only
// after some callback changed an active flag, a parent or the world's tree, so that a pooled
// car's few dozen components cost one walk up per object.
class World::ActivityCache {
  public:
    explicit ActivityCache(const SceneObject& o) : object(o) {}
    bool Active() {
        if (!known || seen != SceneObject::HierarchyChanges()) {
            known = true;
            seen = SceneObject::HierarchyChanges();
            active = object.ActiveInHierarchy();
        }
        return active;
    }

  private:
    const SceneObject& object;
    uint64_t seen = 0;
    bool known = false;
    bool active = false;
};

World::World() : subsystemStamp(++lastSubsystemStamp) {
    MakeCurrent();
    // room for a full traffic pool's components, so that a pooled car switched on for the first
    // time mid-ride joins the loops without growing them
    for (auto& loop : loops) loop.reserve(kLoopRoom);
}

World::~World() {
    {
        // OnDestroy may call Destroy; the raised depth makes that queue instead of erasing objects
        // from the tree this loop is walking.
        WalkGuard guard(walkDepth);
        for (auto& root : roots) TearDown(*root);
        if (staging) staging = nullptr;
    }
    // The callbacks above ran with the world still whole. Waiting routines, tasks and timed calls
    // go before the objects they may refer to are freed.
    routines.StopEverything();
    tasks.Clear();
    timedCalls.Clear();
    for (auto& list : loops) list.clear();
    startQueue.clear();
    roots.clear();
    if (current == this) current = nullptr;
}

World& World::Current() {
    assert(current && "no world is running");
    return *current;
}
World* World::CurrentOrNull() {
    return current;
}
void World::MakeCurrent() {
    current = this;
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    ref.sceneIndex = buildingSceneIndex >= 0 ? buildingSceneIndex : scenes.ActiveSceneIndex();
    if (parent) {
        ref.LinkParent(parent);
        ref.inWorld = parent->inWorld;
        parent->children.push_back(std::move(object));
    } else {
        AttachRoot(std::move(object));
    }
    return ref;
}

SceneObject& World::Instantiate(const Template& tmpl, SceneObject* parent) {
    // build detached, so the whole tree exists before anything comes to life
    auto root = std::make_unique<SceneObject>(*this, tmpl.name);
    root->sceneIndex = buildingSceneIndex >= 0 ? buildingSceneIndex : scenes.ActiveSceneIndex();
    SceneObject& ref = *root;
    if (tmpl.build) tmpl.build(ref);
    if (parent) {
        // Read before linking, because ParentChanged needs the old sum. A root at version 3 put
        // under a parent at 10 would read 13; its own count is lowered by 10, then raised by 1, so
        // it reads 4 and caches see one move.
        const uint64_t version = ref.GetTransform().Version();
        ref.LinkParent(parent);
        parent->children.push_back(std::move(root));
        MarkInWorld(ref, parent->inWorld);
        ref.GetTransform().ParentChanged(version);
    } else {
        AttachRoot(std::move(root));
    }
    if (ref.ActiveInHierarchy()) BringToLife(ref);
    return ref;
}

SceneObject& World::Instantiate(const Template& tmpl, const glm::vec3& position,
                                const glm::quat& rotation, SceneObject* parent) {
    // place before life begins, so OnCreate sees the final placement
    Template placed{tmpl.name, [&](SceneObject& root) {
                        if (tmpl.build) tmpl.build(root);
                        root.GetTransform().SetLocalRotation(rotation);
                        root.GetTransform().SetLocalPosition(position);
                    }};
    SceneObject& ref = Instantiate(placed, parent);
    if (parent) ref.GetTransform().SetPositionAndRotation(position, rotation);
    return ref;
}

void World::AttachRoot(std::unique_ptr<SceneObject> root) {
    root->LinkParent(nullptr);
    if (staging) {
        MarkInWorld(*root, false);
        staging->push_back(std::move(root));
        return;
    }
    SceneObject& ref = *root;
    roots.push_back(std::move(root));
    MarkInWorld(ref, true);
}

// Removes the object from the list that owns it: its parent's children, the roots or the staged
// roots. The caller becomes the owner, so dropping the result deletes the subtree. Null means no
// list held it, as with a root that Instantiate is still building.
std::unique_ptr<SceneObject> World::TakeOwnership(SceneObject& object) {
    ++SceneObject::treeChanges;
    auto take =
        [&](std::vector<std::unique_ptr<SceneObject>>& list) -> std::unique_ptr<SceneObject> {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == &object) {
                std::unique_ptr<SceneObject> owned = std::move(*it);
                list.erase(it);
                return owned;
            }
        return nullptr;
    };
    if (object.parent) return take(object.parent->children);
    if (auto owned = take(roots)) return owned;
    if (staging)
        if (auto owned = take(*staging)) return owned;
    Log::Warning("core", "object '{}' is not held by the world and cannot be moved", object.Name());
    return nullptr;
}

void World::MarkInWorld(SceneObject& subtreeRoot, bool inWorld) {
    ++SceneObject::hierarchyChanges;
    subtreeRoot.inWorld = inWorld;
    for (auto& child : subtreeRoot.children) MarkInWorld(*child, inWorld);
}

void World::KeepAcrossScenes(SceneObject& object) {
    SceneObject& root = object.Root();
    if (&root != &object)
        Log::Warning("core", "'{}' is not a root; its root '{}' is kept across scenes instead",
                     object.Name(), root.Name());
    root.survivesSceneChange = true;
}

namespace {

// Depth first, parents before children, active objects only; no allocation, so it may be called
// every frame.
template <typename Match>
SceneObject* FindActive(SceneObject& o, const Match& match) {
    // A destroyed object stays in the tree until the destroy stage; this check already hides it
    // and its subtree from searches.
    if (!o.ActiveSelf() || o.DestroyRequested()) return nullptr;
    if (match(o)) return &o;
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (SceneObject* found = FindActive(*o.Child(i), match)) return found;
    return nullptr;
}

}  // namespace

SceneObject* World::Find(std::string_view name) const {
    const auto byName = [name](const SceneObject& o) { return o.Name() == name; };
    for (const auto& root : roots)
        if (SceneObject* found = FindActive(*root, byName)) return found;
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    const auto byTag = [tag](const SceneObject& o) { return o.Tag() == tag; };
    for (const auto& root : roots)
        if (SceneObject* found = FindActive(*root, byTag)) return found;
    return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void World::WakeComponent(Component& c) {
    ActivityCache activity(*c.owner);
    WakeComponent(c, activity);
}

void World::WakeComponent(Component& c, ActivityCache& ownerActivity) {
    if (!c.created) {
        c.created = true;
        c.OnCreate();
    }
    // Tested after OnCreate, which may have disabled or destroyed the component or switched its
    // object off.
    if (c.enabled && !c.enabledState && !c.destroyRequested && ownerActivity.Active())
        EnableComponent(c);
}

void World::StopRoutines(Component& c) {
    if (!c.mayHaveRoutines) return;  // the common case: a pooled car's parts run none
    c.mayHaveRoutines = false;
    routines.StopAll(c);
}

// Gives each nesting depth its own reusable list, so a walk started inside a callback does not
// overwrite the one it interrupted. Needs a WalkGuard held: depth 1 uses list 0, depth 3 uses list
// 2. The loop fills skipped levels, since the destroy stage raises the depth without taking a
// list.
std::vector<SceneObject*>& World::WalkOrder() {
    const auto level = static_cast<size_t>(walkDepth - 1);
    while (walkOrders.size() <= level) walkOrders.emplace_back();
    walkOrders[level].clear();
    return walkOrders[level];
}

// Wakes the active objects of a subtree, children first, so a parent's OnCreate finds its active
// children already created. The collected pointers stay valid because the guard puts off
// destruction.
void World::BringToLife(SceneObject& subtreeRoot) {
    WalkGuard guard(walkDepth);
    std::vector<SceneObject*>& order = WalkOrder();
    CollectPostOrder(subtreeRoot, order);
    for (SceneObject* o : order) {
        ActivityCache activity(*o);
        for (size_t i = 0; i < o->components.size(); ++i) {
            if (!activity.Active()) break;  // a callback switched it off again
            Component& c = *o->components[i];
            if (!c.destroyRequested) WakeComponent(c, activity);
        }
    }
    // Only the outermost walk outside a frame destroys here; inner walks leave it to that one, and
    // a frame has its own stage in Step.
    if (walkDepth == 1 && !inFrame) RunDestroyStage();
}

// Stops the routines of every component, disabled ones too, then disables those whose object is no
// longer active. The object must already read as inactive when this is called, or its components
// stay enabled.
void World::PutToSleep(SceneObject& subtreeRoot) {
    WalkGuard guard(walkDepth);
    std::vector<SceneObject*>& order = WalkOrder();
    CollectPreOrder(subtreeRoot, order, true);
    for (SceneObject* o : order) {
        ActivityCache activity(*o);
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component& c = *o->components[i];
            StopRoutines(c);
            if (c.enabledState && !activity.Active()) DisableComponent(c);
        }
    }
}

void World::EnableComponent(Component& c) {
    if (c.enabledState) return;
    c.enabledState = true;
    c.OnEnable();
    if (!c.enabledState) return;  // disabled itself
    if (c.started)
        AddToLoops(c);
    else if (!c.pendingStart) {
        // Stays set through a disable, so switching off and on before the start stage leaves one
        // queue entry and gives one OnStart.
        c.pendingStart = true;
        startQueue.push_back(&c);
    }
}

void World::DisableComponent(Component& c) {
    if (!c.enabledState) return;
    c.enabledState = false;
    RemoveFromLoops(c);
    c.OnDisable();
}

void World::AddToLoops(Component& c) {
    assert(c.started && c.enabledState && "only a started, enabled component joins the loops");
    if (!c.loops) return;
    // Each bit of `loops` picks the list with its index: a mask of 5 (binary 101) joins lists 0
    // and 2.
    for (int l = 0; l < 3; ++l) {
        // Already in: its OnStart switched it off and on again, which added it then.
        if (!(c.loops & (1 << l)) || c.loopSlot[l] >= 0) continue;
        c.loopSlot[l] = static_cast<int>(loops[l].size());
        loops[l].push_back(&c);
    }
}

void World::RemoveFromLoops(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.loopSlot[l] < 0) continue;
        assert(static_cast<size_t>(c.loopSlot[l]) < loops[l].size() &&
               loops[l][c.loopSlot[l]] == &c && "a component's loop slot must hold it");
        // Leaves a gap instead of erasing: RunLoop may be walking this list, and shifting the
        // entries would make it skip one and spoil the stored slots.
        loops[l][c.loopSlot[l]] = nullptr;
        c.loopSlot[l] = -1;
        loopDirty[l] = true;
    }
}

size_t World::LoopCount(LoopMask loop) const {
    const int l = loop == LoopPhysicsStep ? 0 : loop == LoopFrame ? 1 : 2;
    return static_cast<size_t>(
        std::count_if(loops[l].begin(), loops[l].end(), [](Component* c) { return c != nullptr; }));
}

// ---------------------------------------------------------------- destruction

void World::Destroy(SceneObject& object) {
    if (object.destroyRequested) return;
    object.destroyRequested = true;
    destroyObjects.emplace_back(&object);
    // Outside frames and walks the object is destroyed at once, so the caller's reference may be
    // dead on return; otherwise it lives until the destroy stage.
    if (!inFrame && walkDepth == 0) RunDestroyStage();
}

void World::Destroy(Component& component) {
    if (component.destroyRequested) return;
    component.destroyRequested = true;
    destroyComponents.emplace_back(&component);
    if (!inFrame && walkDepth == 0) RunDestroyStage();
}

void World::TearDown(Component& c) {
    StopRoutines(c);
    timedCalls.Cancel(c);
    DisableComponent(c);
    if (c.pendingStart) {
        std::replace(startQueue.begin(), startQueue.end(), &c, static_cast<Component*>(nullptr));
        c.pendingStart = false;
    }
    if (c.created) {
        // Only a component that had OnCreate gets OnDestroy, and clearing the flag first keeps a
        // second TearDown from repeating it.
        c.created = false;
        c.OnDestroy();
    }
}

// Handles parents before children, with two passes over each object's components: the first stops
// routines and timed calls and disables, the second sends OnDestroy, so siblings are switched off
// before the first OnDestroy. Nothing is freed here; the owner does that afterwards.
void World::TearDown(SceneObject& object) {
    std::vector<SceneObject*> order;
    CollectPreOrder(object, order, true);
    for (SceneObject* o : order) {
        o->destroyRequested = true;
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component& c = *o->components[i];
            StopRoutines(c);
            timedCalls.Cancel(c);
            DisableComponent(c);
        }
        for (size_t i = 0; i < o->components.size(); ++i) TearDown(*o->components[i]);
    }
}

void World::DestroyNow(Component& c) {
    TearDown(c);
    auto& list = c.owner->components;
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    assert(it != list.end() && "a component is held by its object");
    ++SceneObject::treeChanges;
    list.erase(it);
}

void World::DestroyNow(SceneObject& object) {
    TearDown(object);
    std::unique_ptr<SceneObject> owned = TakeOwnership(object);
    // `owned` goes here, with its subtree
}

// Destroys queued components, then queued objects, and repeats until the callbacks ask for nothing
// more. Each batch is moved out first, so requests made in OnDestroy go to an empty queue for the
// next round instead of growing the list being walked. If a parent and its child are both queued,
// the parent may take the child with it, hence the check of each Ref.
void World::RunDestroyStage() {
    WalkGuard guard(walkDepth);
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        auto components = std::move(destroyComponents);
        destroyComponents.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyNow(*c);
        auto objects = std::move(destroyObjects);
        destroyObjects.clear();
        for (auto& ref : objects)
            if (SceneObject* o = ref.Get()) DestroyNow(*o);
    }
}

// ---------------------------------------------------------------- frame

void World::AddSubsystem(Subsystem& subsystem) {
    if (std::find(subsystems.begin(), subsystems.end(), &subsystem) != subsystems.end()) return;
    subsystems.push_back(&subsystem);
    subsystemStamp = ++lastSubsystemStamp;
}

void World::RemoveSubsystem(Subsystem& subsystem) {
    std::erase(subsystems, &subsystem);
    subsystemStamp = ++lastSubsystemStamp;
}

// Runs one frame in a fixed order. OnStart comes just before the frame loop, so a component first
// enabled in OnFrame starts in the next frame. Destroyed objects can still get callbacks until the
// destroy stage, which follows OnPresent.
void World::Step(float unscaledDt) {
    MakeCurrent();
    inFrame = true;
    const float dt = std::clamp(unscaledDt, 0.0f, time.maximumDeltaTime);
    time.unscaledDeltaTime = dt;
    // Takes the raw length, without the ceiling: a 0.5 s stall adds 0.5 here, but with a 0.1 s
    // ceiling and a scale of 1 only 0.1 to game time.
    time.realTime += std::max(unscaledDt, 0.0f);
    time.deltaTime = dt * time.timeScale;
    time.gameTime += time.deltaTime;
    ++time.frameCount;

    RunPhysicsSteps();
    for (Subsystem* s : subsystems) s->OnInput(*this);
    RunStartStage();
    RunLoop(FrameLoop);
    routines.ResumeFrameWaits(time);
    timedCalls.RunDue(time);
    tasks.RunContinuations(time);
    for (Subsystem* s : subsystems) s->OnTweens(*this, time.deltaTime, time.unscaledDeltaTime);
    RunLoop(AfterFrameLoop);
    for (Subsystem* s : subsystems) s->OnPresent(*this);
    RunDestroyStage();
    scenes.ProcessLoads();
    scenes.PerformPendingSwitch();
    inFrame = false;
}

// Cuts game time into fixed steps and carries the rest over: with 0.02 s steps, a 0.05 s frame
// runs two and leaves 0.01, so the next such frame reaches 0.06 and runs three. At time scale 0
// nothing is added.
void World::RunPhysicsSteps() {
    constexpr double kSlack = 1e-7;  // 50 steps of 0.02 s in one second despite rounding
    time.physicsAccumulator += time.deltaTime;
    while (time.physicsAccumulator + kSlack >= time.fixedDeltaTime) {
        time.physicsAccumulator -= time.fixedDeltaTime;
        ++time.physicsStepCount;
        time.inPhysicsStep = true;
        RunLoop(PhysicsLoop);
        for (Subsystem* s : subsystems) s->OnPhysicsStep(*this, time.fixedDeltaTime);
        routines.ResumePhysicsWaits(time);
        time.inPhysicsStep = false;
    }
    // The slack can let a step run slightly early and leave a tiny negative rest, which is
    // dropped.
    if (time.physicsAccumulator < 0) time.physicsAccumulator = 0;
}

void World::RunStartStage() {
    // Components first enabled by an OnStart go into the now empty startQueue and wait for the
    // next frame's stage, so this batch does not grow while it is walked.
    startBatch.swap(startQueue);
    for (size_t i = 0; i < startBatch.size(); ++i) {
        Component* c = startBatch[i];
        if (!c) continue;  // torn down while it waited
        assert(c->pendingStart && "a component waits in the start queue once");
        c->pendingStart = false;
        if (c->started || !c->enabledState) continue;
        // Set before the callback: if OnStart switches the component off and on, EnableComponent
        // puts it in the loops instead of queueing a second start.
        c->started = true;
        c->OnStart();
        if (c->enabledState) AddToLoops(*c);
    }
    startBatch.clear();
}

void World::RunLoop(Loop loop) {
    std::vector<Component*>& list = loops[loop];
    // The size is read again each round, as callbacks may append components; those still run in
    // this pass.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) {
            assert(loopDirty[loop] && "a gap in a loop is swept at the end of that loop");
            continue;
        }
        assert(c->loopSlot[loop] == static_cast<int>(i) && c->enabledState &&
               "a component in a loop is enabled and knows its slot");
        switch (loop) {
            case PhysicsLoop:
                c->OnPhysicsStep();
                break;
            case FrameLoop:
                c->OnFrame();
                break;
            case AfterFrameLoop:
                c->OnAfterFrame();
                break;
        }
    }
    if (!loopDirty[loop]) return;
    loopDirty[loop] = false;
    // Closes the gaps in place, keeping the order and rewriting the slots: A, gap, C becomes A, C,
    // and C's slot goes from 2 to 1.
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[r]->loopSlot[loop] = static_cast<int>(w);
        list[w++] = list[r];
    }
    list.resize(w);
}

}  // namespace engine
