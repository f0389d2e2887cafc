/*
 * Decides one step of a lane change as a pure function of the state, the car's x and the lane
 * list. The caller feeds the returned state back in on the next step; an arrival, an edge or a
 * missing lane sets it to Straight.
 */
#include "game/traffic/TrafficLaneChange.h"

#include <algorithm>

namespace game {

namespace {

bool HasLane(std::span<const float> laneX, int index) {
    return index >= 0 && static_cast<size_t>(index) < laneX.size();
}

}  // namespace

LaneChangeStep TrafficLaneChange::Step(LaneChangeState state, float carX,
                                       std::span<const float> laneX) {
    LaneChangeStep out;
    state.currentLine = std::clamp(state.currentLine, 0, lastLane);
    const bool left = state.changingLines == ChangingLines::Left;
    const bool right = state.changingLines == ChangingLines::Right;
    const int target = state.currentLine + (left ? -1 : 1);
    const bool atEdge =
        (left && state.currentLine <= 0) || (right && state.currentLine == lastLane);
    if (!left && !right) {
        out.steeringYawDegrees = 0.0f;
    } else if (atEdge || !HasLane(laneX, target)) {
        state.changingLines = ChangingLines::Straight;
    } else {
        const float xt = laneX[static_cast<size_t>(target)];
        // The test is one-sided, so a car that overshoots within a step still arrives: with the
        // target at x 3.5, a right change ends from 3.0 upwards and a left change from 4.0
        // downwards.
        const bool arrived = left ? carX <= xt + arriveTolerance : carX >= xt - arriveTolerance;
        if (arrived) {
            state.signalsOn = SignalsOn::Off;
            state.currentLine = target;
            state.changingLines = ChangingLines::Straight;
        } else {
            out.steeringYawDegrees = left ? -steerDegrees : steerDegrees;
            state.signalsOn = left ? SignalsOn::Left : SignalsOn::Right;
            out.ticking = true;
        }
    }
    out.state = state;
    return out;
}

}  // namespace game
