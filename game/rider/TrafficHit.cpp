/*
 * Works out the speed and the place of the bike after a slow touch with a car, from plain numbers
 * alone.
 */
#include "game/rider/TrafficHit.h"

#include <algorithm>

namespace game {

float TrafficHit::SlowHitSpeed(float carSpeed, float speedDecrease) {
    return std::max(0.0f, carSpeed - 0.4f * speedDecrease);
}

PushOut TrafficHit::Resolve(const HitBodies& b) {
    PushOut out;
    glm::vec3 p = b.bikePosition;
    // A car at z 20 with front length 2 has its rear at 18. A bike of front length 1 at z 17.4
    // reaches 17.9 by this test, so it is Back and moves to 16.9.
    if (p.z + 0.5f * b.bikeFrontLength < b.carZ - b.carFrontLength) {
        out.location = BikeHitPosition::Back;
        p.z = b.carZ - b.carFrontLength - b.bikeFrontLength - clearance;
    } else if (p.x > b.carX) {
        out.location = BikeHitPosition::Right;
        p.x = b.carX + b.carHalfWidth + b.bikeHalfWidth + clearance;
    } else {
        out.location = BikeHitPosition::Left;
        p.x = b.carX - b.carHalfWidth - b.bikeHalfWidth - clearance;
    }
    p.y = 0;
    out.position = p;
    return out;
}

}  // namespace game
