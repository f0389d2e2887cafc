#pragma once
// Queries against the current world's physics (World::Current's PhysicsWorld). They see colliders
// where their transforms are now, including objects moved by hand since the last step. Without a
// physics world they log once per call and find nothing.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Whether queries report trigger colliders.
enum class QueryTriggers { Ignore, Collide };

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest collider on the ray from `origin` along `direction` (any length, not zero)
    /// within `maxDistance` metres, on a layer in `layerMask`. Fills `hit` when it returns true.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = Layers::kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = kInfinity, int layerMask = Layers::kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider on the ray, nearest first, one hit per collider. The second form reuses
    /// `hits` (cleared first) and returns its size.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = Layers::kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    static size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                             std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
                             int layerMask = Layers::kAllLayers,
                             QueryTriggers triggers = QueryTriggers::Collide);

    /// Colliders touching or inside the box of `halfExtents` around `center`, turned by
    /// `rotation`, on a layer in `layerMask`; each once. The second form reuses `results`.
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                             int layerMask = Layers::kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Collide);
    static size_t OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                             std::vector<Collider*>& results,
                             const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                             int layerMask = Layers::kAllLayers,
                             QueryTriggers triggers = QueryTriggers::Collide);

    /// World gravity, m/s² (default 9.81 down).
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& value);
};

}  // namespace engine
