#pragma once
// A rider that uses the player's controls only. Every frame it looks at the bike and the traffic
// cars ahead and chooses which of gas, brake, left, right and wheelie to hold: it weighs a line
// on every lane and in every gap between two lanes by how far it can ride along it before a car
// is in the way (sweeping sideways at the bike's own pace on the way there), keeps the throttle
// open, brakes only when every line is shut close ahead, prefers the gaps when they are as free
// as the lanes (that is where near misses are) and pulls a wheelie once charged on a clear road.

#include <span>

namespace game {

class BikeController;
class Krel_TrafficPooling;

/// The controls the autopilot holds this frame.
struct AutopilotKeys {
    bool gas = false;
    bool brake = false;
    bool left = false;
    bool right = false;
    bool wheelie = false;
    bool operator==(const AutopilotKeys&) const = default;
};

/// What the autopilot needs to know of one traffic car.
struct AutopilotCar {
    float x = 0;           ///< m, centre
    float z = 0;           ///< m, centre
    float speed = 0;       ///< m/s along +z
    float halfWidth = 1;   ///< m
    float halfLength = 2;  ///< m
};

/// What the autopilot needs to know of the bike.
struct AutopilotBike {
    float x = 0, z = 0;
    float speed = 0;            ///< m/s
    float lateralVelocity = 0;  ///< m/s along +x
    float halfWidth = 0.6f;     ///< m
    float halfLength = 1;       ///< m
    float leftLimit = -9;       ///< m, x of the left road edge
    float rightLimit = 9;       ///< m
    bool crashed = false;
    bool wheelieCharged = false;
    bool wheeling = false;  ///< a wheelie is under way: preparing or up
};

class Autopilot {
  public:
    // ---- authored ----
    float lookAhead = 90.0f;         ///< m of road weighed ahead of the bike
    float sideMargin = 0.6f;         ///< m kept clear beside a car while passing it
    float lateralSpeed = 7.0f;       ///< m/s the bike is assumed to move sideways at full steer
    float steerDelay = 0.3f;         ///< s before a full steer moves the bike at lateralSpeed
    float endMargin = 3.0f;          ///< m kept clear before and after a car while passing it
    float steerDeadband = 0.25f;     ///< m from the chosen line within which the bars stay straight
    float brakeDistance = 14.0f;     ///< m: brake when the best line is shut closer than this
    float trafficPace = 9.0f;        ///< m/s a car ahead is assumed to drive at
    float brakingDecel = 12.0f;      ///< m/s^2 the brakes are assumed to give
    float throttleReserve = 12.0f;   ///< m beyond the stopping distance before the gas opens
    float switchGain = 6.0f;         ///< m more free road a new line needs to be taken
    float gapBonus = 4.0f;           ///< m of free road a gap between lanes is worth (near misses)
    float wheelieClearRoad = 70.0f;  ///< m of free road needed to start a wheelie

    /// Decides from the live game: the bike's controller and the pool's active cars.
    AutopilotKeys Decide(const BikeController& bike, const Krel_TrafficPooling* pool);
    /// Decides from a plain picture of the road; `lanes` are the lane centres, left to right.
    AutopilotKeys Decide(const AutopilotBike& bike, std::span<const AutopilotCar> cars,
                         std::span<const float> lanes);

    /// Free road along the line at `x` (m), sweeping there from the bike's position.
    float FreeDistance(const AutopilotBike& bike, std::span<const AutopilotCar> cars,
                       float x) const;

  private:
    AutopilotKeys Steer(const AutopilotBike& bike, float target) const;

    // ---- running ----
    float chosenX = 0;
    bool hasChoice = false;
    static constexpr int kMaxCars = 256;
    AutopilotCar scratch[kMaxCars];  // the live cars, copied without allocating
};

}  // namespace game
