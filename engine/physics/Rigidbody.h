#pragma once
// A body that the physics world moves. Every collider on its object and on descendants (up to the
// next body) moves with it; the solid ones give it its shape. Values set while the body is not in
// the world (object inactive) are kept and apply when it joins.
//
// Dynamic bodies are integrated each physics step and written back to the transform; kinematic
// ones follow their transform (or MovePosition / MoveRotation) and push dynamic bodies aside.
// Changes take effect at the next physics step; reading velocity gives the body's current value.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;

/// Axes a body may not move along or turn about; combine with |.
enum class RigidbodyConstraints : uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = 0b000111,
    FreezeRotation = 0b111000,
    FreezeAll = 0b111111,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) == static_cast<uint8_t>(flag);
}

class Rigidbody : public Component {
  public:
    // ---- authored settings ----
    float Mass() const { return mass; }
    /// kg; values below 1e-4 are raised to it.
    void SetMass(float kg);
    float Drag() const { return drag; }
    /// Linear drag, 1/s: each step the velocity loses drag × step length of itself.
    void SetDrag(float perSecond);
    float AngularDrag() const { return angularDrag; }
    /// Angular drag, 1/s, applied to the spin like drag to the velocity.
    void SetAngularDrag(float perSecond);
    float MaxAngularVelocity() const { return maxAngularVelocity; }
    /// Spin is clamped to this many rad/s after every change and step.
    void SetMaxAngularVelocity(float radiansPerSecond);
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    RigidbodyConstraints Constraints() const { return constraints; }
    /// Frozen axes keep their position or angle; velocity along them is dropped.
    void SetConstraints(RigidbodyConstraints value);
    bool Interpolate() const { return interpolate; }
    /// When on, the drawn transform moves smoothly between the poses of the last two steps.
    void SetInterpolate(bool value);
    bool ContinuousCollision() const { return continuousCollision; }
    /// Sweeps fast bodies so they do not pass through thin colliders within one step.
    void SetContinuousCollision(bool value);

    // ---- motion ----
    /// m/s, world space.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& value);
    /// Spin, rad/s about each world axis.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& value);
    /// The body's pose after the last step (the transform may show an interpolated one).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    /// Moves the body to the pose at the next step (kinematic bodies sweep there and push what
    /// is in the way; dynamic ones are placed there).
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    /// Force in newtons through the centre of mass, applied over the next step.
    void AddForce(const glm::vec3& force);
    /// Instant change of velocity by impulse / mass.
    void AddImpulse(const glm::vec3& impulse);

    // ---- lifecycle ----
    void OnEnable() override;
    /// Leaves the physics world. On an object switched off, the world keeps the body's Bullet
    /// side parked for it, so that switching the object on again allocates nothing.
    void OnDisable() override;
    void OnDestroy() override;

    /// Slot in the physics world while registered, -1 otherwise. For the physics world only.
    int PhysicsSlot() const { return slot; }

  private:
    friend class PhysicsWorld;

    void SettingsChanged();

    // ---- authored ----
    float mass = 1.0f;                ///< kg
    float drag = 0.0f;                ///< 1/s
    float angularDrag = 0.05f;        ///< 1/s
    float maxAngularVelocity = 7.0f;  ///< rad/s
    bool isKinematic = false;
    bool useGravity = true;
    bool interpolate = false;
    bool continuousCollision = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // ---- running (kept here while the body is out of the world) ----
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    PhysicsWorld* world = nullptr;
    int slot = -1;
    PhysicsWorld* parkedIn = nullptr;  // set while its object is off and its entry is kept
    int parkedSlot = -1;
};

}  // namespace engine
