/*
 * Checks single lane-change steps: given a lane, a requested change and the car's x, the step must
 * steer, arrive or refuse, and set the indicators to match. Each call takes its whole state as an
 * argument and returns the new one, so cases do not depend on each other.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/traffic/TrafficLaneChange.h"

namespace game {
namespace {

constexpr std::array<float, 4> laneX{-5.25f, -1.75f, 1.75f, 5.25f};

// Arrival includes the limit itself: from lane 2 heading left, x = -1.25 is exactly 0.5 from the
// marker at -1.75, and the car is already counted in lane 1.
TEST(TrafficLaneChange, StepsStayInsideLanesZeroToThree) {
    struct Case {
        const char* name;
        int line;
        ChangingLines change;
        float carX;
        int endLine;
        ChangingLines endChange;
        SignalsOn signals;
        std::optional<float> yaw;
    } cases[] = {
        {"straight points ahead", 2, ChangingLines::Straight, 1.75f, 2, ChangingLines::Straight,
         SignalsOn::Off, 0.0f},
        // a refused change only ends the change; the indicator state is left as it was
        {"left from lane 0 is refused", 0, ChangingLines::Left, -5.25f, 0, ChangingLines::Straight,
         SignalsOn::All, std::nullopt},
        {"right from lane 3 is refused", 3, ChangingLines::Right, 5.25f, 3, ChangingLines::Straight,
         SignalsOn::All, std::nullopt},
        {"out-of-range lane clamps before the test", 7, ChangingLines::Right, 5.25f, 3,
         ChangingLines::Straight, SignalsOn::All, std::nullopt},
        {"steering left blinks left", 2, ChangingLines::Left, 1.0f, 2, ChangingLines::Left,
         SignalsOn::Left, -5.0f},
        {"steering right blinks right", 1, ChangingLines::Right, -1.0f, 1, ChangingLines::Right,
         SignalsOn::Right, 5.0f},
        {"within half a metre of the left lane arrives", 2, ChangingLines::Left, -1.25f, 1,
         ChangingLines::Straight, SignalsOn::Off, std::nullopt},
        {"within half a metre of the right lane arrives", 1, ChangingLines::Right, 1.25f, 2,
         ChangingLines::Straight, SignalsOn::Off, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from All, which no steering step produces, shows whether a step wrote the
        // indicators or left them alone.
        LaneChangeState in{c.line, c.change, SignalsOn::All};
        if (c.change == ChangingLines::Straight) in.signalsOn = SignalsOn::Off;
        const LaneChangeStep out = TrafficLaneChange::Step(in, c.carX, laneX);
        EXPECT_EQ(out.state.currentLine, c.endLine);
        EXPECT_GE(out.state.currentLine, 0);
        EXPECT_LE(out.state.currentLine, 3);
        EXPECT_EQ(out.state.changingLines, c.endChange);
        EXPECT_EQ(out.state.signalsOn, c.signals);
        // An empty yaw differs from 0: it means the step gives no steering order, as on arrival or
        // refusal.
        EXPECT_EQ(out.steeringYawDegrees, c.yaw);
        // The indicator ticks only while the step steers to one side, so neither an empty yaw nor
        // a yaw of 0 may tick.
        EXPECT_EQ(out.ticking, c.yaw && *c.yaw != 0.0f);
    }
}

TEST(TrafficLaneChange, MissingTargetMarkerEndsTheChange) {
    // With two markers, a right change from lane 1 aims at index 2, which is a legal lane number
    // but has no marker to steer towards.
    const std::array<float, 2> twoLanes{-1.75f, 1.75f};
    const LaneChangeStep out =
        TrafficLaneChange::Step({1, ChangingLines::Right, SignalsOn::Right}, 1.75f, twoLanes);
    EXPECT_EQ(out.state.changingLines, ChangingLines::Straight);
    EXPECT_EQ(out.state.currentLine, 1);
}

}  // namespace
}  // namespace game
