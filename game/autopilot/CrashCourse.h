#pragma once
// Where a rider out to crash steers: into the nearest car ahead in its lane, so that the crash
// camera finds the car it hit, or, with no car near, over the right-hand road edge. Either only
// once the bike is fast enough for it to be a crash: a car touched at a third of the top speed or
// less pushes the bike aside, and the edge below half of it only costs speed. Full throttle all
// the way.

#include <optional>
#include <span>

namespace game {

struct AutopilotBike;
struct AutopilotCar;

class CrashCourse {
  public:
    // ---- authored ----
    float carReach = 80.0f;       ///< m ahead within which a car in the bike's lane is aimed at
    float laneReach = 2.0f;       ///< m across between the centres: a car in the bike's lane
    float carSpeedShare = 0.45f;  ///< of the top speed from which it aims at a car
    float edgeSpeedShare = 0.6f;  ///< of the top speed from which it turns for the edge
    float edgeOvershoot = 2.0f;   ///< m beyond the right edge it aims, so the bars stay over

    /// The x (m) to steer for: the car's centre or a point past the right edge. None while the
    /// bike is too slow for either to down it: it should gather speed on a clear line first.
    std::optional<float> Aim(const AutopilotBike& bike, std::span<const AutopilotCar> cars) const;
};

}  // namespace game
