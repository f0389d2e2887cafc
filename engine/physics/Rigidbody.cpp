/*
 * Apart from interpolation, a changed setting or velocity is stored in the component first and
 * then passed to the physics world if the body is in one. Reads go the other way: a registered
 * body's pose and motion come from the world, an unregistered one's from the transform and the
 * stored velocities. OnEnable hands the body to the world, OnDisable removes or parks it, and
 * OnDestroy releases a parked entry.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::SetMass(float kg) {
    // The floor keeps the mass above zero, since AddImpulse divides by it: 0 or -5 kg becomes
    // 0.0001 kg.
    mass = std::max(kg, 1e-4f);
    SettingsChanged();
}

void Rigidbody::SetDrag(float perSecond) {
    drag = std::max(perSecond, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float perSecond) {
    angularDrag = std::max(perSecond, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetKinematic(bool value) {
    if (isKinematic == value) return;
    isKinematic = value;
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    SettingsChanged();
}

// A parked body is told too: its Bullet side must take the new settings when it comes back.
void Rigidbody::SettingsChanged() {
    if (world) world->BodySettingsChanged(*this);
    if (parkedIn) parkedIn->ParkedBodySettingsChanged(*this);
}

void Rigidbody::SetInterpolate(bool value) {
    interpolate = value;
}

void Rigidbody::SetContinuousCollision(bool value) {
    continuousCollision = value;
    SettingsChanged();
}

glm::vec3 Rigidbody::Velocity() const {
    return world ? world->BodyVelocity(*this) : velocity;
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return world ? world->BodyAngularVelocity(*this) : angularVelocity;
}

void Rigidbody::SetVelocity(const glm::vec3& value) {
    velocity = value;
    // The world takes both velocities in one call, so the current spin is read back and passed
    // along unchanged.
    if (world) world->SetBodyVelocity(*this, value, world->BodyAngularVelocity(*this));
}

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
    angularVelocity = value;
    if (world) world->SetBodyVelocity(*this, world->BodyVelocity(*this), value);
}

glm::vec3 Rigidbody::Position() const {
    return world ? world->BodyPosition(*this) : GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
    return world ? world->BodyRotation(*this) : GetTransform().Rotation();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    // Out of the world there is no step to wait for, so the transform is set at once.
    if (world)
        world->MoveBody(*this, &position, nullptr);
    else
        GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (world)
        world->MoveBody(*this, nullptr, &rotation);
    else
        GetTransform().SetRotation(rotation);
}

void Rigidbody::AddForce(const glm::vec3& force) {
    // A force needs a step to act over, so out of the world it is dropped, not stored.
    if (world) world->AddBodyForce(*this, force, false);
}

// Out of the world the change goes into the stored velocity: 10 N s on a 2 kg body adds 5 m/s.
void Rigidbody::AddImpulse(const glm::vec3& impulse) {
    if (world)
        world->AddBodyForce(*this, impulse, true);
    else
        velocity += impulse / mass;
}

void Rigidbody::OnEnable() {
    PhysicsWorld* physics = GetWorld().GetSubsystem<PhysicsWorld>();
    if (!physics) {
        Log::Warning("physics",
                     "rigidbody on '{}' has no physics world to join; add a "
                     "PhysicsWorld subsystem to the world before enabling bodies",
                     GetObject().Name());
        return;
    }
    physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (!world) return;
    // If the object is still active, the component itself is leaving, so its entry is given up
    // rather than kept.
    if (GetObject().ActiveInHierarchy())
        world->RemoveBody(*this);
    else
        world->ParkBody(*this);
}

void Rigidbody::OnDestroy() {
    if (parkedIn) parkedIn->ReleaseParked(*this);
}

}  // namespace engine
