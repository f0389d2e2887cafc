#pragma once
// One physics step of a traffic car's lane change: whether it keeps steering towards the
// neighbouring lane, has arrived there, or has nothing to do. Lanes are indexed 0 to 3 from left
// to right; a lane with a higher index lies at larger x.

#include <optional>
#include <span>

namespace game {

enum class ChangingLines { Straight = 0, Right = 1, Left = 2 };
enum class SignalsOn { Off = 0, Right = 1, Left = 2, All = 3 };

struct LaneChangeState {
    int currentLine = 0;
    ChangingLines changingLines = ChangingLines::Straight;
    SignalsOn signalsOn = SignalsOn::Off;
};

struct LaneChangeStep {
    LaneChangeState state;
    /// New heading to turn towards, degrees about y (-5 left, +5 right, 0 straight); empty keeps
    /// the previous heading for this step.
    std::optional<float> steeringYawDegrees;
    bool ticking = false;  ///< the indicator tick sound should play this step
};

class TrafficLaneChange {
  public:
    static constexpr int lastLane = 3;
    static constexpr float steerDegrees = 5.0f;
    /// How close to the target lane's x the car counts as arrived, m.
    static constexpr float arriveTolerance = 0.5f;

    /// `laneX` are the x of the lane markers; `carX` the car's world x. A target lane missing
    /// from `laneX` ends the change instead of reading past the list.
    static LaneChangeStep Step(LaneChangeState state, float carX, std::span<const float> laneX);
};

}  // namespace game
