#pragma once
// The speed a traffic car drives towards, from its cruise maximum, the distance to the vehicle
// detected ahead and the rider's speed. A car keeps a little ahead of a rider who coasts at base
// speed, so the rider is never stuck behind traffic without touching the throttle.

namespace game {

struct TrafficSpeed {
    float minCruise = 0;      ///< 60 % of the maximum, m/s
    float normalDesired = 0;  ///< speed from the distance ahead alone, m/s
    float minAheadSpeed = 0;  ///< rider speed + 1 while the rider coasts at base speed, else 0
    float desiredSpeed = 0;   ///< what the body is driven towards, m/s, never negative
    bool braking = false;     ///< something is detected ahead (distance below 50)
};

class TrafficSpeedRule {
  public:
    /// Distance that means "nothing ahead", m.
    static constexpr float restingDistance = 50.0f;

    /// maximumSpeed, baseSpeed and playerSpeed in m/s; distance in m.
    static TrafficSpeed Evaluate(float maximumSpeed, float distance, float baseSpeed,
                                 float playerSpeed);
    /// True when the two speeds are equal up to float rounding (relative 1e-6, tiny floor).
    static bool ApproximatelyEqual(float a, float b);
};

}  // namespace game
