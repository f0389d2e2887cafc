#include <gtest/gtest.h>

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

// car fields: x, z, speed, halfWidth, halfLength
INSTANTIATE_TEST_SUITE_P(
    Cases, AutopilotRoad,
    testing::Values(
        RoadCase{"EmptyRoadFullThrottle", BikeAt(1.75f, 20), {}, {.gas = true}},
        RoadCase{"CarAheadInTheOuterLaneSteersInwards",
                 BikeAt(5.25f, 20),
                 {{5.25f, 40, 9, 0.9f, 2.2f}},
                 {.gas = true, .left = true}},
        RoadCase{"EveryLineShutCloseAheadBrakes",
                 BikeAt(0.0f, 25),
                 {{-5.25f, 8, 9, 1.3f, 2.5f},
                  {-1.75f, 8, 9, 1.3f, 2.5f},
                  {1.75f, 8, 9, 1.3f, 2.5f},
                  {5.25f, 8, 9, 1.3f, 2.5f},
                  {-3.5f, 8, 9, 1.3f, 2.5f},
                  {3.5f, 8, 9, 1.3f, 2.5f}},
                 {.brake = true}},
        RoadCase{
            "CarAlongsideBlocksTheSweepThroughIt",
            BikeAt(-1.75f, 20),
            // a wide car right beside, on the right: the only free line is beyond it,
            // yet the sweep there goes through its flank, so the bike holds its line
            {{1.0f, 0, 18, 1.2f, 6.0f}, {-5.25f, 45, 9, 1.3f, 2.5f}, {-3.5f, 45, 9, 1.3f, 2.5f}},
            {.gas = true}},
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

TEST(AutopilotFreeDistance, SlowerCarInTheLineShutsItFasterOneDoesNot) {
    Autopilot autopilot;
    const AutopilotBike bike = BikeAt(1.75f, 20);
    const AutopilotCar slower{1.75f, 40, 9, 0.9f, 2.2f};
    const AutopilotCar faster{1.75f, 40, 25, 0.9f, 2.2f};
    EXPECT_NEAR(autopilot.FreeDistance(bike, std::vector{slower}, 1.75f),
                40 - 2.2f - bike.halfLength, 1e-4);
    EXPECT_EQ(autopilot.FreeDistance(bike, std::vector{faster}, 1.75f), autopilot.lookAhead);
    // the neighbouring lane is clear of the slower car: it passes beside with room
    EXPECT_EQ(autopilot.FreeDistance(bike, std::vector{slower}, 5.25f), autopilot.lookAhead);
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
