/*
 * Static entry points that forward rays, box overlaps and gravity to the PhysicsWorld of the
 * current world, looked up anew on each call. The forms that return a vector make one and call the
 * form that fills the caller's, where the lookup happens. Results are cleared before the lookup,
 * so a call without a physics world leaves nothing from an earlier query.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// May return null after the warning, so callers test the result; `query` only names the caller in
// the message.
PhysicsWorld* Require(const char* query) {
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!physics)
        Log::Warning("physics",
                     "Physics::{} found nothing because the current world has no "
                     "PhysicsWorld subsystem; add one to the world",
                     query);
    return physics;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggers triggers) {
    // The world writes `hit` only when something was struck, so without this a miss would keep the
    // previous hit.
    hit = RaycastHit{};
    PhysicsWorld* physics = Require("Raycast");
    return physics && physics->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    // The null hit pointer below asks only whether anything was struck; the world still gathers
    // and sorts every hit.
    PhysicsWorld* physics = Require("Raycast");
    return physics &&
           physics->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

size_t Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                           std::vector<RaycastHit>& hits, float maxDistance, int layerMask,
                           QueryTriggers triggers) {
    hits.clear();
    PhysicsWorld* physics = Require("RaycastAll");
    return physics ? physics->RaycastAll(origin, direction, maxDistance, layerMask, triggers, hits)
                   : 0;
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, int layerMask,
                                           QueryTriggers triggers) {
    std::vector<Collider*> results;
    OverlapBox(center, halfExtents, results, rotation, layerMask, triggers);
    return results;
}

size_t Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                           std::vector<Collider*>& results, const glm::quat& rotation,
                           int layerMask, QueryTriggers triggers) {
    results.clear();
    PhysicsWorld* physics = Require("OverlapBox");
    return physics
               ? physics->OverlapBox(center, halfExtents, rotation, layerMask, triggers, results)
               : 0;
}

glm::vec3 Physics::Gravity() {
    // Current instead of Require: reading without a physics world is silent and gives the value a
    // new one starts with.
    PhysicsWorld* physics = PhysicsWorld::Current();
    return physics ? physics->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& value) {
    // Without a physics world the value is dropped after the warning, and one added later does not
    // receive it.
    if (PhysicsWorld* physics = Require("SetGravity")) physics->SetGravity(value);
}

}  // namespace engine
