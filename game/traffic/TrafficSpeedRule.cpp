/*
 * Turns the distance ahead into a share of the maximum speed, floors it at the cruise minimum,
 * then lifts it for a coasting rider and caps it at the maximum.
 */
#include "game/traffic/TrafficSpeedRule.h"

#include <algorithm>
#include <cmath>

namespace game {

bool TrafficSpeedRule::ApproximatelyEqual(float a, float b) {
    constexpr float floor = 1e-37f;
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // With both speeds 0 the scale is 0 too, and the floor lets the strict comparison still hold.
    return std::fabs(a - b) < std::max(1e-6f * scale, floor);
}

TrafficSpeed TrafficSpeedRule::Evaluate(float maximumSpeed, float distance, float baseSpeed,
                                        float playerSpeed) {
    TrafficSpeed out;
    // At maximum 20, distance 50 gives 0.8 and 16 m/s; distance 20 gives 0.2, and the cruise
    // minimum of 12 takes over.
    const float t = std::clamp((distance - 10.0f) / 50.0f, 0.0f, 1.0f);
    out.minCruise = 0.6f * maximumSpeed;
    out.normalDesired = std::max(out.minCruise, maximumSpeed * t);
    float desired = 0;
    if (ApproximatelyEqual(baseSpeed, playerSpeed)) {
        out.minAheadSpeed = playerSpeed + 1.0f;
        desired = std::min(std::max(out.normalDesired, out.minAheadSpeed), maximumSpeed);
    } else {
        desired = std::min(out.normalDesired, maximumSpeed);
    }
    out.desiredSpeed = std::max(0.0f, desired);
    out.braking = distance < restingDistance;
    return out;
}

}  // namespace game
