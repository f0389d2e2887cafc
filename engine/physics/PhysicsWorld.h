#pragma once
// The Bullet simulation behind colliders and bodies, driven by the world as a subsystem.
//
// Each physics step (OnPhysicsStep), in order:
//   1. Sync: objects whose transform changed since the last step (Transform::Version) move their
//      colliders and bodies there; layer and matrix changes refilter their pairs.
//   2. Step: one fixed Bullet step of `dt` seconds (drag, gravity, constraints, contacts).
//   3. Write back: dynamic bodies' poses go to their transforms.
//   4. Contacts: for every touching pair, OnTriggerEnter (first step of contact) and
//      OnTriggerStay (every step, the first included) when either side is a trigger, or
//      OnCollisionEnter (first step) when both are solid and at least one body is dynamic.
//      They go to every component of each side's object and of its body's object, enabled or
//      not, while the object is active.
// Once per frame (OnInput, after the steps), interpolating bodies set their drawn pose between
// the last two steps.
//
// Contacts are found by Bullet's broadphase and narrowphase; a trigger is a collision object
// without contact response, and a pair with a trigger in it is tested for overlap only (no
// manifold, so a volume that has moved apart stops touching at once). Objects switched off are
// parked out of Bullet and come back without allocating; nothing is allocated per step in
// steady state.

#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public Subsystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The physics world of the current world, or nullptr when it has none.
    static PhysicsWorld* Current();

    void OnPhysicsStep(World& world, float dt) override;
    void OnInput(World& world) override;

    // ---- queries (see Physics) ----
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 int layerMask, QueryTriggers triggers, RaycastHit* hit);
    size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, QueryTriggers triggers, std::vector<RaycastHit>& hits);
    size_t OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                      const glm::quat& rotation, int layerMask, QueryTriggers triggers,
                      std::vector<Collider*>& results);
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& value);

    /// Moves every collider and body whose transform changed to where it is now (done before
    /// each step and each query; cheap when nothing moved).
    void SyncTransforms();

    size_t ColliderCount() const;
    size_t BodyCount() const;
    /// Touching pairs found by the last step.
    size_t ContactCount() const;

    // ---- registration, called by Collider and Rigidbody ----
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // A collider or body whose object is switched off leaves Bullet but keeps its entry and its
    // Bullet objects, parked, so that switching it on again (a pooled car) allocates nothing.
    // Coming back checks that it still belongs where it was parked; when not, or when it is
    // destroyed while parked, the entry is released.
    void ParkCollider(Collider& collider);
    void ParkBody(Rigidbody& body);
    void ReleaseParked(Collider& collider);
    void ReleaseParked(Rigidbody& body);
    /// A parked collider's shape or trigger flag changed: it registers afresh when it returns.
    void ParkedColliderChanged(Collider& collider);
    /// Pushes the body's settings (mass, drag, flags, constraints) to the simulation.
    void BodySettingsChanged(Rigidbody& body);
    /// A parked body's settings changed: they are pushed when it returns.
    void ParkedBodySettingsChanged(Rigidbody& body);
    void SetBodyVelocity(Rigidbody& body, const glm::vec3& linear, const glm::vec3& angular);
    glm::vec3 BodyVelocity(const Rigidbody& body) const;
    glm::vec3 BodyAngularVelocity(const Rigidbody& body) const;
    glm::vec3 BodyPosition(const Rigidbody& body) const;
    glm::quat BodyRotation(const Rigidbody& body) const;
    void MoveBody(Rigidbody& body, const glm::vec3* position, const glm::quat* rotation);
    void AddBodyForce(Rigidbody& body, const glm::vec3& force, bool impulse);
    Rigidbody* BodyOf(const Collider& collider) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
