/*
 * Passes a collider's changes of state on to the physics world that holds it. While registered it
 * has `world` set; when its object is switched off the entry may be parked, and `parkedIn` is set
 * instead, so a change goes to whichever pointer is set.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::SetTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    if (world) world->ColliderChanged(*this);
    if (parkedIn) parkedIn->ParkedColliderChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return world ? world->BodyOf(*this) : nullptr;
}

int Collider::Layer() const {
    return GetObject().Layer();
}

void Collider::ShapeChanged() {
    if (world) world->ColliderChanged(*this);
    if (parkedIn) parkedIn->ParkedColliderChanged(*this);
}

void Collider::OnEnable() {
    PhysicsWorld* physics = GetWorld().GetSubsystem<PhysicsWorld>();
    if (!physics) {
        Log::Warning("physics",
                     "collider on '{}' has no physics world to join; add a "
                     "PhysicsWorld subsystem to the world before enabling colliders",
                     GetObject().Name());
        return;
    }
    physics->AddCollider(*this);
}

void Collider::OnDisable() {
    if (!world) return;
    // Disabled alone on an active object, the collider gives up its slot.
    if (GetObject().ActiveInHierarchy())
        world->RemoveCollider(*this);
    else
        world->ParkCollider(*this);
}

void Collider::OnDestroy() {
    // A parked entry still points at this collider, so it must go first.
    if (parkedIn) parkedIn->ReleaseParked(*this);
}

}  // namespace engine
