#pragma once
// How the bike comes out of touching a traffic car: a crash above a third of its top speed,
// otherwise a slow hit that takes the car's speed minus a penalty and pushes the bike just clear
// of the car, behind it or beside it.

#include <glm/vec3.hpp>

#include "game/rider/BikeHitPosition.h"

namespace game {

/// The two bodies as the hit sees them (metres, world x and z).
struct HitBodies {
    glm::vec3 bikePosition{0.0f};
    float bikeFrontLength = 0;
    float bikeHalfWidth = 0;
    float carX = 0;
    float carZ = 0;
    float carFrontLength = 0;
    float carHalfWidth = 0;
};

struct PushOut {
    BikeHitPosition location = BikeHitPosition::None;
    glm::vec3 position{0.0f};  ///< where the bike goes, y = 0
};

class TrafficHit {
  public:
    /// Gap left between the bike and the car after a push-out, m.
    static constexpr float clearance = 0.1f;

    /// Touching a car faster than a third of the top speed crashes; exactly a third is slow.
    static bool IsCrash(float curSpeed, float maxSpeed) { return curSpeed > maxSpeed / 3.0f; }
    /// Speed after a slow hit: max(0, car speed - 0.4 x speedDecrease), m/s.
    static float SlowHitSpeed(float carSpeed, float speedDecrease);
    /// Back when the bike's front half is behind the car's rear, else Right or Left by which side
    /// of the car's centre the bike is on.
    static PushOut Resolve(const HitBodies& bodies);
};

}  // namespace game
