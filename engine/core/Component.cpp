/*
 * Forwards a component's requests to its owner object and to the world's schedulers, passing the
 * component itself as the key under which its routines and timed calls are grouped. Apart from
 * SetEnabled, IsActiveAndEnabled and StartRoutine, these methods use the owner without a check, so
 * they need a component already attached to an object.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner->GetTransform(); }
World& Component::GetWorld() const { return owner->GetWorld(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!owner || !created || !owner->ActiveInHierarchy()) return;  // applied when the object wakes
    if (value)
        owner->GetWorld().EnableComponent(*this);
    else
        owner->GetWorld().DisableComponent(*this);
}

// A component waiting to be destroyed already counts as inactive, although its OnDestroy comes
// only at the end of the frame.
bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->ActiveInHierarchy() && !destroyRequested;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner || !owner->ActiveInHierarchy()) {
        Log::Warning("core", "a routine cannot start on '{}' because the object is inactive; "
                             "switch the object on first",
                     owner ? owner->Name() : std::string("?"));
        return {};
    }
    // Set before Start, so the flag is already up while the routine's first stretch runs.
    mayHaveRoutines = true;
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { GetWorld().Routines().Stop(handle); }
void Component::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    InvokeRepeating(name, delay, 0.0f, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float delay, float rate,
                                std::function<void()> fn) {
    World& world = GetWorld();
    // The due time is absolute: with gameTime at 12 and a delay of 0.5, the call is due at 12.5.
    world.Calls().Add(*this, name, world.GetTime().gameTime + delay, rate, std::move(fn));
}

void Component::CancelInvoke() { GetWorld().Calls().Cancel(*this); }
void Component::CancelInvoke(std::string_view name) { GetWorld().Calls().Cancel(*this, name); }
bool Component::IsInvoking(std::string_view name) const {
    return GetWorld().Calls().IsPending(*this, name);
}

}  // namespace engine
