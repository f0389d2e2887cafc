/*
 * Finds the scene object behind a contact's other collider, which must be set.
 */
#include "engine/physics/Collision.h"

#include <cassert>

#include "engine/physics/Collider.h"

namespace engine {

SceneObject& Collision::Object() const {
    assert(collider && "Collision::Object without a collider");
    return collider->GetObject();
}

}  // namespace engine
