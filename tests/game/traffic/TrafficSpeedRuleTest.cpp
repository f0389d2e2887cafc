/*
 * Checks the speed a traffic car aims for, given its maximum, the distance ahead, a base speed and
 * the rider's speed. The tests call Evaluate directly with fixed numbers, so no world or frames
 * are involved.
 */
#include <gtest/gtest.h>

#include "game/traffic/TrafficSpeedRule.h"

namespace game {
namespace {

TEST(TrafficSpeedRule, CruiseFollowsTheDistanceAhead) {
    // The expected speeds fit maximum x (distance - 10) / 50, never under 60 % of the maximum:
    // 49.9 gives 20 x 39.9 / 50 = 15.96, while 10 gives 0 and is raised to 12. Braking ends at
    // exactly 50.
    struct Case {
        const char* name;
        float distance;
        float desired;  // maximum 20, rider well above base speed
        bool braking;
    } cases[] = {
        {"nothing ahead cruises at 80 %", 50.0f, 16.0f, false},
        {"a vehicle close ahead holds 60 %", 10.0f, 12.0f, true},
        {"touching distance still 60 %", 0.0f, 12.0f, true},
        {"just inside the volume brakes", 49.9f, 15.96f, true},
        {"60 or more would give the full maximum", 60.0f, 20.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TrafficSpeed s = TrafficSpeedRule::Evaluate(20.0f, c.distance, 5.6f, 30.0f);
        EXPECT_NEAR(s.desiredSpeed, c.desired, 1e-4f);
        EXPECT_EQ(s.braking, c.braking);
        EXPECT_FLOAT_EQ(s.minCruise, 12.0f);
    }
}

TEST(TrafficSpeedRule, CoastingRiderIsPassedByCarsThatCanGoFaster) {
    struct Case {
        const char* name;
        float maximum;
        float baseSpeed;
        float playerSpeed;
        float desired;
    } cases[] = {
        // 0.8 x 8 = 6.4 would fall behind a rider at 10; the floor lifts it to 11
        {"rider exactly at base speed is passed", 20.0f, 10.0f, 10.0f, 16.0f},
        {"slow car lifted to rider + 1", 12.0f, 10.0f, 10.0f, 11.0f},
        {"lift capped at the car's maximum", 10.5f, 10.0f, 10.0f, 10.5f},
        {"one unit above base speed: no floor", 12.0f, 10.0f, 11.0f, 9.6f},
    };
    // With 50 ahead each car starts from 80 %. For a maximum of 10.5 that is 8.4; rider + 1 asks
    // for 11, and the cap leaves 10.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TrafficSpeed s =
            TrafficSpeedRule::Evaluate(c.maximum, 50.0f, c.baseSpeed, c.playerSpeed);
        EXPECT_NEAR(s.desiredSpeed, c.desired, 1e-4f);
    }
}

TEST(TrafficSpeedRule, NegativeMaximumDrivesNothing) {
    EXPECT_EQ(TrafficSpeedRule::Evaluate(-5.0f, 50.0f, 5.6f, 30.0f).desiredSpeed, 0.0f);
}

}  // namespace
}  // namespace game
