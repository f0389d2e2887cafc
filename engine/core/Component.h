#pragma once
// Behaviour attached to a scene object. Override the lifecycle moments you need; the world
// calls them in the order documented in World.h. Only components that override a per-frame
// moment, on an active object and enabled, are visited in that loop.

#include "engine/core/EngineObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;

/// Which per-frame moments a component type overrides (found at compile time by AddComponent).
enum LoopMask : uint8_t {
    LoopPhysicsStep = 1 << 0,
    LoopFrame = 1 << 1,
    LoopAfterFrame = 1 << 2,
};

class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override;

    // ---- Lifecycle moments: empty by default ----

    /// Once, the first time the object is active after the component was added.
    virtual void OnCreate() {}
    /// Each time the component becomes enabled on an active object.
    virtual void OnEnable() {}
    /// Once, before the first frame callback, on the first frame the component is enabled and
    /// active. Also before its first physics step.
    virtual void OnStart() {}
    /// Every physics step (0.02 s of game time), before the physics world steps.
    virtual void OnPhysicsStep() {}
    /// Every frame.
    virtual void OnFrame() {}
    /// Every frame, after all frame callbacks, routines, timed calls, tasks and tweens.
    virtual void OnAfterFrame() {}
    /// A collider of this object started touching a trigger (or this trigger), after a step.
    /// Delivered to every component of the object, enabled or not, as long as it is active.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// Every physics step while the contact lasts, including the first.
    virtual void OnTriggerStay(Collider& /*other*/) {}
    /// Two solid colliders started touching (at least one with a moving body).
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// When the component stops being enabled on an active object (disabled, deactivated or
    /// destroyed).
    virtual void OnDisable() {}
    /// Once, at the end of the frame in which destroy was asked, if OnCreate ran.
    virtual void OnDestroy() {}

    // ---- State ----

    SceneObject& GetObject() const { return *owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    bool Enabled() const { return enabled; }
    /// Calls OnEnable / OnDisable when the object is active.
    void SetEnabled(bool value);
    /// Enabled, and the object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    // ---- Routines ----

    /// Starts a routine owned by this component; it runs at once until its first wait.
    /// Fails (with a log line) on an inactive object, returning an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // ---- Timed calls by name, in game time ----

    /// Calls `fn` once after `delay` seconds.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    /// Calls `fn` after `delay` seconds, then every `rate` seconds (rate <= 0 means once).
    void InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

private:
    friend class SceneObject;
    friend class World;

    SceneObject* owner = nullptr;
    bool enabled = true;
    bool created = false;       // OnCreate ran
    bool enabledState = false;  // OnEnable ran and OnDisable has not since
    bool started = false;       // OnStart ran
    bool pendingStart = false;  // queued for the start stage
    bool destroyRequested = false;
    bool mayHaveRoutines = false;  // a routine started since the world last stopped them all
    uint8_t loops = 0;          // LoopMask of overridden moments
    int loopSlot[3] = {-1, -1, -1};
};

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {
template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
}  // namespace engine
