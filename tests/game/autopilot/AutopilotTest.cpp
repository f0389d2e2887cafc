#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "content/Scenes.h"
#include "content/scenes/SceneOptions.h"
#include "engine/testing/Harness.h"
#include "game/autopilot/Autopilot.h"
#include "game/core/PrefsManager.h"
#include "game/rider/BikeController.h"

namespace game {
namespace {

constexpr float kLanes[] = {-5.25f, -1.75f, 1.75f, 5.25f};

AutopilotBike BikeAt(float x, float speed) {
    AutopilotBike bike;
    bike.x = x;
    bike.speed = speed;
    return bike;
}

struct RoadCase {
    const char* name;
    AutopilotBike bike;
    std::vector<AutopilotCar> cars;
    AutopilotKeys expected;
};

class AutopilotRoad : public testing::TestWithParam<RoadCase> {};

TEST_P(AutopilotRoad, HoldsTheKeysTheRoadCallsFor) {
    Autopilot autopilot;
    const RoadCase& c = GetParam();
    EXPECT_EQ(autopilot.Decide(c.bike, c.cars, kLanes), c.expected);
}

// A car on every lane, in every gap and at both edges, `z` m ahead.
std::vector<AutopilotCar> WallAt(float z) {
    std::vector<AutopilotCar> wall;
    for (float x : {-7.0f, -5.25f, -3.5f, -1.75f, 1.75f, 3.5f, 5.25f, 7.0f})
        wall.push_back({x, z, 9, 1.3f, 2.5f});
    return wall;
}

AutopilotBike BikeMovingAt(float x, float speed, float lateralVelocity) {
    AutopilotBike bike = BikeAt(x, speed);
    bike.lateralVelocity = lateralVelocity;
    return bike;
}

// car fields: x, z, speed (below 0 oncoming), halfWidth, halfLength, sideSpeed
INSTANTIATE_TEST_SUITE_P(
    Cases, AutopilotRoad,
    testing::Values(
        RoadCase{"EmptyRoadFullThrottle", BikeAt(1.75f, 20), {}, {.gas = true}},
        RoadCase{"CarAheadInTheOuterLaneSteersInwards",
                 BikeAt(5.25f, 20),
                 {{5.25f, 40, 9, 0.9f, 2.2f}},
                 {.gas = true, .left = true}},
        RoadCase{"EveryLineShutCloseAheadBrakes", BikeAt(0.0f, 25), WallAt(8), {.brake = true}},
        RoadCase{"EveryLineShutFarAheadCoastsDown", BikeAt(0.0f, 25), WallAt(38), {}},
        RoadCase{"CarAlongsideBlocksTheSweepThroughIt",
                 BikeAt(-1.75f, 20),
                 // a wide car right beside, on the right: the only free line is beyond it,
                 // yet the sweep there goes through its flank, so the bike holds its line
                 {{1.0f, 0, 18, 1.2f, 6.0f},
                  {-5.25f, 45, 9, 1.3f, 2.5f},
                  {-3.5f, 45, 9, 1.3f, 2.5f},
                  {-6.9f, 45, 9, 1.3f, 2.5f}},
                 {.gas = true}},
        RoadCase{"RightBehindACarAtItsPaceLeavesTheLine",
                 // a car that holds the bike's pace still shuts the bike's line
                 BikeAt(5.25f, 10),
                 {{5.25f, 4.5f, 10, 0.9f, 2.2f}},
                 {.gas = true, .left = true}},
        RoadCase{"OncomingCarIsMetWhereBothWillBe",
                 // 120 m off, out of sight for a car driving away, but the two meet in 85 m
                 BikeAt(-5.25f, 30),
                 {{-5.25f, 120, -12, 0.9f, 2.2f}},
                 {.gas = true, .right = true}},
        RoadCase{"CarChangingIntoTheBikesLaneIsPassedOnTheOtherSide",
                 BikeAt(5.25f, 30),
                 {{1.75f, 30, 9, 0.9f, 2.2f, 0.8f}},
                 {.gas = true, .right = true}},
        RoadCase{"NoCuttingInFrontOfAFasterCarFromBehind",
                 // the bike's lane is shut ahead; the lane on the right is free but a car
                 // comes up it fast, so the bike takes the one on the left
                 BikeAt(1.75f, 8),
                 {{1.75f, 14, 5, 0.9f, 2.2f}, {5.25f, -12, 20, 0.9f, 2.2f}},
                 {.gas = true, .left = true}},
        RoadCase{"SettlingOnItsLineStraightensTheBars",
                 // on the line and drifting towards it slowly enough: no key
                 BikeMovingAt(1.75f, 20, 0.3f),
                 {},
                 {.gas = true}},
        RoadCase{"SweepingFastOntoItsLineCountersteers",
                 BikeMovingAt(1.5f, 20, 6.0f),
                 {},
                 {.gas = true, .left = true}},
        RoadCase{"ChargedOnAClearRoadWheelies",
                 [] {
                     AutopilotBike b = BikeAt(1.75f, 20);
                     b.wheelieCharged = true;
                     return b;
                 }(),
                 {},
                 {.gas = true, .wheelie = true}},
        RoadCase{"CrashedHoldsNothing",
                 [] {
                     AutopilotBike b = BikeAt(1.75f, 0);
                     b.crashed = true;
                     return b;
                 }(),
                 {},
                 {}}),
    [](const testing::TestParamInfo<RoadCase>& info) { return info.param.name; });

TEST(AutopilotLook, ACarAheadShutsItsLineAtItsTailWhateverItsSpeed) {
    Autopilot autopilot;
    const AutopilotBike bike = BikeAt(1.75f, 20);
    const float tail = 40 - 2.2f - bike.halfLength;
    for (float speed : {9.0f, 20.0f, 25.0f}) {
        const AutopilotLine line =
            autopilot.Look(bike, std::vector<AutopilotCar>{{1.75f, 40, speed, 0.9f, 2.2f}}, 1.75f);
        EXPECT_NEAR(line.free, tail, 1e-4) << speed;
        EXPECT_EQ(line.blockerSpeed, speed);
    }
    // the neighbouring lane is clear of it: the bike passes beside with room
    const AutopilotLine beside =
        autopilot.Look(bike, std::vector<AutopilotCar>{{1.75f, 40, 9, 0.9f, 2.2f}}, 5.25f);
    EXPECT_EQ(beside.free, autopilot.lookAhead);
    EXPECT_FALSE(beside.closePass);  // a lane apart: out of reach of the side rays
}

TEST(AutopilotLook, APassCloseBesideACarIsACloseOneOnlyWithinReachOfTheSideRays) {
    Autopilot autopilot;
    const AutopilotBike bike = BikeAt(1.75f, 30);
    const std::vector<AutopilotCar> car{{5.25f, 40, 9, 0.9f, 2.2f}};
    const float close = 5.25f - 0.9f - bike.halfWidth - autopilot.closePassGap;
    const AutopilotLine near = autopilot.Look(bike, car, close);
    EXPECT_EQ(near.free, autopilot.lookAhead);
    EXPECT_TRUE(near.closePass);
    // nearer than the side margin is in its way
    const float tooClose = 5.25f - 0.9f - bike.halfWidth - 0.5f * autopilot.sideMargin;
    EXPECT_LT(autopilot.Look(bike, car, tooClose).free, autopilot.lookAhead);
}

TEST(AutopilotThrottle, FollowsACarBeyondTheBrakingRoomAndBrakesInsideIt) {
    // one lane, one car ahead at 10 m/s: the bike may ride faster while it can still slow to
    // that pace a gap behind it
    constexpr float kOneLane[] = {0.0f};
    auto keysAt = [&](float gap, float speed) {
        Autopilot autopilot;
        AutopilotBike bike = BikeAt(0.0f, speed);
        bike.leftLimit = -2.2f;
        bike.rightLimit = 2.2f;
        const std::vector<AutopilotCar> car{{0.0f, gap + 2.2f + bike.halfLength, 10, 0.9f, 2.2f}};
        return autopilot.Decide(bike, car, kOneLane);
    };
    EXPECT_EQ(keysAt(60, 20), AutopilotKeys{.gas = true});
    EXPECT_EQ(keysAt(12, 20), AutopilotKeys{.brake = true});
    EXPECT_EQ(keysAt(8, 10), AutopilotKeys{.gas = true});  // at its pace, with room to close
}

struct CrashCase {
    const char* name;
    AutopilotBike bike;
    std::vector<AutopilotCar> cars;
    std::optional<float> aim;  // m, x; none: too slow to crash yet
};

class CrashCourseAim : public testing::TestWithParam<CrashCase> {};

TEST_P(CrashCourseAim, SteersForTheCarAheadInItsLaneElseTheEdge) {
    const CrashCase& c = GetParam();
    EXPECT_EQ(CrashCourse().Aim(c.bike, c.cars), c.aim);
}

// the bike's top speed is 40 m/s and the right edge at 9 m
INSTANTIATE_TEST_SUITE_P(
    Cases, CrashCourseAim,
    testing::Values(
        CrashCase{"TheNearestCarAheadInTheLane",
                  BikeAt(1.75f, 30),
                  {{1.75f, 50, 9, 0.9f, 2.2f},
                   {2.5f, 30, 9, 0.9f, 2.2f},
                   {5.25f, 20, 9, 0.9f, 2.2f},    // a lane over
                   {1.75f, -10, 9, 0.9f, 2.2f}},  // behind
                  2.5f},
        CrashCase{
            "AnOncomingCarInTheLane", BikeAt(-1.75f, 30), {{-1.75f, 60, -12, 0.9f, 2.2f}}, -1.75f},
        CrashCase{"NoCarNearAndFastPastTheRightEdge",
                  BikeAt(1.75f, 30),
                  {{1.75f, 120, 9, 0.9f, 2.2f}, {-5.25f, 20, 9, 0.9f, 2.2f}},
                  11.0f},
        // a car is a crash above a third of the top speed, the edge above half of it
        CrashCase{"TooSlowForACar", BikeAt(1.75f, 15), {{1.75f, 30, 9, 0.9f, 2.2f}}, {}},
        CrashCase{"FastEnoughForACarButTooSlowForTheEdge", BikeAt(1.75f, 20), {}, {}}),
    [](const testing::TestParamInfo<CrashCase>& info) { return info.param.name; });

TEST(AutopilotCrash, RidesAsEverUntilTheTimeAskedThenIntoTheCarAhead) {
    AutopilotBike bike = BikeAt(1.75f, 25);
    const std::vector<AutopilotCar> car{{2.5f, 30, 9, 0.9f, 2.2f}};
    auto keysAt = [&](float crashAfter, float rideTime) {
        Autopilot autopilot;
        autopilot.crashAfter = crashAfter;
        bike.rideTime = rideTime;
        return autopilot.Decide(bike, car, kLanes);
    };
    const AutopilotKeys riding = keysAt(-1, 1e6f);
    EXPECT_NE(riding, (AutopilotKeys{.gas = true, .right = true}));
    EXPECT_EQ(keysAt(10, 9.9f), riding);
    EXPECT_EQ(keysAt(10, 10), (AutopilotKeys{.gas = true, .right = true}));
    EXPECT_EQ(keysAt(0, 0), (AutopilotKeys{.gas = true, .right = true}));
}

TEST(AutopilotCrash, TooSlowToGoDownItGathersSpeedWhateverIsAhead) {
    const AutopilotBike bike = BikeAt(0.0f, 12);
    Autopilot careful, crashing;
    crashing.crashAfter = 0;
    EXPECT_EQ(careful.Decide(bike, WallAt(8), kLanes), AutopilotKeys{.brake = true});
    EXPECT_EQ(crashing.Decide(bike, WallAt(8), kLanes), AutopilotKeys{.gas = true});
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The live bike on an empty road: once charged, the autopilot keeps the wheelie key held through
// the preparation, so that the front wheel really comes up.
TEST(AutopilotLive, HoldsTheWheelieThroughItsPreparation) {
    engine::Harness h({.registerScenes = content::RegisterScenes});
    PrefsManager::currentMode(2);
    *content::SceneOptions::traffic = false;
    ASSERT_TRUE(h.LoadScene(2));
    h.StepFrames(2);
    auto* bike = h.Find<BikeController>();
    ASSERT_NE(bike, nullptr);
    h.PressKey(engine::Key::Up);
    ASSERT_TRUE(h.StepUntil([&] { return bike->GetWheelieState() == WheelingState::Charged; }));
    Autopilot pilot;
    bike->StartWheeling();
    ASSERT_EQ(bike->GetWheelieState(), WheelingState::Preparing);
    EXPECT_TRUE(pilot.Decide(*bike, nullptr).wheelie);
}

}  // namespace
}  // namespace game
