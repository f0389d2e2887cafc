#pragma once
// Base of the collision shapes. A collider joins the physics world while it is enabled on an
// active object and leaves when disabled, deactivated or destroyed. It moves with the nearest
// Rigidbody on its object or an ancestor (its attached body); without one it is static, which
// is fine for scenery and markers. Moving its object's transform by hand moves it too.
//
// A trigger takes part in no physical response: it reports OnTriggerEnter / OnTriggerStay to the
// components of both objects. Solid colliders report OnCollisionEnter. A pair reports only when
// at least one side has a Rigidbody and the layer collision matrix lets their layers touch.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  public:
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);

    /// The body the collider moves with, or nullptr when static (or not in the world).
    Rigidbody* AttachedRigidbody() const;
    /// Axis-aligned world box around the shape, from the current transform.
    virtual Bounds GetBounds() const = 0;
    /// Physics layer of the collider's object.
    int Layer() const;

    // ---- lifecycle ----
    void OnEnable() override;
    /// Leaves the physics world. On an object switched off, the world keeps the collider's
    /// Bullet side parked for it, so that switching the object on again allocates nothing.
    void OnDisable() override;
    void OnDestroy() override;

    /// Slot in the physics world while registered, -1 otherwise. For the physics world only.
    int PhysicsSlot() const { return slot; }

  protected:
    /// The shape's authored geometry changed: the physics world rebuilds it at the next sync.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;

    // ---- authored ----
    bool isTrigger = false;

    // ---- running ----
    PhysicsWorld* world = nullptr;  // set while registered
    int slot = -1;
    PhysicsWorld* parkedIn = nullptr;  // set while its object is off and its entry is kept
    int parkedSlot = -1;
};

}  // namespace engine
