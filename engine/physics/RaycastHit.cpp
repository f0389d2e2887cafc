/*
 * Both lookups go through the hit's collider: an empty hit gives a null body but has no object to
 * return.
 */
#include "engine/physics/RaycastHit.h"

#include <cassert>

#include "engine/physics/Collider.h"

namespace engine {

Rigidbody* RaycastHit::AttachedRigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

SceneObject& RaycastHit::Object() const {
    assert(collider && "RaycastHit::Object on an empty hit");
    return collider->GetObject();
}

}  // namespace engine
