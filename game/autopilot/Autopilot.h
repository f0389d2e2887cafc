#pragma once
// A rider that uses the player's controls only. Every frame it looks at the bike and the traffic
// cars around it and chooses which of gas, brake, left, right and wheelie to hold.
//
// It weighs a line on every lane, in every gap between two lanes and close beside each car
// ahead by how far it can ride along it before a car is in the way, sweeping sideways at the
// bike's own pace on the way there. A car ahead shuts a line whatever its speed (the bike may
// speed up onto it), an oncoming car shuts it at the point where the two would meet, and a
// faster car coming up from behind rules out cutting in front of it. Lines that pass a car close
// enough for its side ray (a near miss) are worth a little more. The throttle holds a speed from
// which the bike can still slow to the speed of the car that shuts the chosen line before it
// reaches it, and the bars steer at a lateral pace that shrinks as the bike nears its line. On a
// clear road and once charged, it pulls a wheelie. Told to crash after a while of riding, it
// follows a CrashCourse from then on instead.

#include <span>

#include "engine/core/Ref.h"
#include "game/autopilot/CrashCourse.h"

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
    float speed = 0;       ///< m/s along +z; below 0 for an oncoming car
    float halfWidth = 1;   ///< m
    float halfLength = 2;  ///< m
    float sideSpeed = 0;   ///< m/s along +x (a lane change)
};

/// What the autopilot needs to know of the bike.
struct AutopilotBike {
    float x = 0, z = 0;
    float speed = 0;            ///< m/s
    float topSpeed = 40;        ///< m/s
    float lateralVelocity = 0;  ///< m/s along +x
    float halfWidth = 0.6f;     ///< m
    float halfLength = 1;       ///< m
    float leftLimit = -9;       ///< m, x of the left road edge
    float rightLimit = 9;       ///< m
    bool crashed = false;
    bool wheelieCharged = false;
    bool wheeling = false;  ///< a wheelie is under way: preparing or up
    float rideTime = 0;     ///< s of game time the autopilot has ridden this bike
};

/// How a line looks: how far it is free and what shuts it there.
struct AutopilotLine {
    float free = 0;          ///< m the bike can ride before a car is in the way
    float ahead = 0;         ///< m to the nearest car ahead in the way (lookAhead when none)
    float blockerSpeed = 0;  ///< m/s along +z of that car
    bool closePass = false;  ///< it passes a car within reach of the side rays before `free`
    bool cutsIn = false;     ///< a faster car from behind would run into the bike on the way
};

class Autopilot {
  public:
    // ---- authored ----
    float lookAhead = 90.0f;          ///< m of road weighed ahead of the bike
    float sideMargin = 0.5f;          ///< m kept clear between the bike's side and a car's
    float closePassGap = 0.85f;       ///< m between the sides on a close pass beside a car
    float closePassReach = 1.2f;      ///< m of side clearance within which the side rays see a car
    float closePassBonus = 12.0f;     ///< m of free road a close pass is worth (near misses)
    float lateralSpeed = 7.0f;        ///< m/s the bike moves sideways at full steer, at least
    float steerDelay = 0.3f;          ///< s before a full steer moves it at lateralSpeed, at most
    float quickLateralSpeed = 16.0f;  ///< m/s it moves sideways at full steer, at the most
    float quickSteerDelay = 0.1f;     ///< s before it moves at quickLateralSpeed, at least
    float endLead = 0.15f;            ///< s kept clear before and after a car while passing it
    float endMargin = 3.0f;           ///< m: that room at the most
    float sideDrift = 2.5f;           ///< s of a car's lane change it is assumed to hold both lanes
    float steerGain = 4.0f;           ///< 1/s: lateral pace wanted per m from the chosen line
    float steerTolerance = 0.4f;      ///< m/s of lateral pace within which the bars stay straight
    float followGap = 6.0f;           ///< m kept behind the car that shuts the chosen line
    float brakingDecel = 9.0f;        ///< m/s^2 the bike is assumed to slow at off the throttle
    float switchGain = 6.0f;          ///< m more free road a new line needs to be taken
    float wheelieClearRoad = 70.0f;   ///< m of free road needed to start a wheelie
    /// s of riding a bike after which it rides that bike into a crash on purpose, and again
    /// whenever it is back on the road; a new bike (a new run) is timed afresh. Below 0: never.
    float crashAfter = -1.0f;
    CrashCourse crashCourse;  ///< where it steers once the crash is due

    /// Decides from the live game: the bike's controller and the pool's active cars. Its ride
    /// of a bike is timed from the first frame it decides for that bike.
    AutopilotKeys Decide(const BikeController& bike, const Krel_TrafficPooling* pool);
    /// Decides from a plain picture of the road; `lanes` are the lane centres, left to right.
    AutopilotKeys Decide(const AutopilotBike& bike, std::span<const AutopilotCar> cars,
                         std::span<const float> lanes);

    /// The line at `x` (m), sweeping there from the bike's position.
    AutopilotLine Look(const AutopilotBike& bike, std::span<const AutopilotCar> cars,
                       float x) const;

  private:
    /// When a car is beside the bike's path (s from now) and where it is (m, across).
    struct Encounter {
        float x = 0;             ///< m, the car's centre now
        float reach = 0;         ///< m between the centres where the sides touch
        float from = 0, to = 0;  ///< s
        /// m the bike may have swept sideways by `from` at the least and by `to` at the most
        float sweptByFrom = 0, sweptByTo = 0;
        float low = 0, high = 0;  ///< m: x range the bike's centre must stay out of
        float near = 0, far = 0;  ///< m: x range within which the side rays see the car
        float contact = 0;        ///< m of road the bike rides before it meets the car
        float speed = 0;          ///< m/s along +z
        bool alongside = false;   ///< beside the bike already
        bool fromBehind = false;  ///< coming up from behind
        bool passed = false;      ///< the bike rides past it (a near miss when close)
    };
    static constexpr int kMaxCars = 256;

    int Encounters(const AutopilotBike& bike, std::span<const AutopilotCar> cars,
                   Encounter* out) const;
    AutopilotLine Look(const AutopilotBike& bike, std::span<const Encounter> encounters,
                       float x) const;
    AutopilotKeys Steer(const AutopilotBike& bike, float target) const;
    void Throttle(const AutopilotBike& bike, const AutopilotLine& line, AutopilotKeys& keys) const;

    // ---- running ----
    float chosenX = 0;
    bool hasChoice = false;
    engine::Ref<const BikeController> ridden;  // the bike whose ride is being timed
    double rideStart = 0;                      // s of game time when its ride began
    AutopilotCar scratch[kMaxCars];            // the live cars, copied without allocating
    Encounter encounters[kMaxCars];            // the cars that matter this frame
};

}  // namespace game
