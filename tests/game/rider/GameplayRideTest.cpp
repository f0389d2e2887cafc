/*
 * Rides each bike index at two upgrade levels along an empty road with the gas held, and checks
 * that it climbs gear by gear to its top speed without crashing or leaving the road. HoldGas
 * samples the bike after every frame into a RideLog, and the test judges both that log and the
 * bike's final state. The bike and its level are stored in the preferences before the scene loads,
 * so that the ride uses them. A separate test compares neighbouring entries of the catalog.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "content/Scenes.h"
#include "content/bikes/BikeCatalog.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/core/PrefsManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/PlayerBikeProperties.h"

namespace game {
namespace {

// A scripted rider on the empty gameplay scene: hold gas, never steer.
struct RideLog {
    std::vector<int> gears;  // each gear engaged, in order
    // The limits start reversed and far out, so the first sampled frame replaces both.
    float lowestX = 1e9f, highestX = -1e9f;
    float topSpeed = 0;
    bool crashed = false;
};

// Returns with the Up key still down, so the speed the caller reads afterwards is one with the gas
// on.
RideLog HoldGas(engine::Harness& h, BikeController& bike, double seconds) {
    RideLog log;
    h.PressKey(engine::Key::Up);
    const int frames = static_cast<int>(seconds / h.FrameStep());
    for (int i = 0; i < frames; ++i) {
        h.StepFrames(1);
        // Logs a gear only when it differs from the last one: frames in gears 1, 1, 2, 2, 3 give
        // 1, 2, 3. A down-shift would be logged too.
        if (log.gears.empty() || log.gears.back() != bike.GetGearIndex())
            log.gears.push_back(bike.GetGearIndex());
        log.lowestX = std::min(log.lowestX, bike.GetPosX());
        log.highestX = std::max(log.highestX, bike.GetPosX());
        log.topSpeed = std::max(log.topSpeed, bike.GetSpeedMs());
        // Stays true once set, so a crash in mid-ride still shows at the end.
        log.crashed = log.crashed || bike.GetIfCrashed();
    }
    return log;
}

// A bike and its upgrade level: every bike must reach its top speed bare and fully upgraded.
class GameplayRide : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(GameplayRide, HoldingGasClimbsThroughTheGearsToTopSpeedOnTheRoad) {
    engine::Harness h({.registerScenes = content::RegisterScenes});
    const auto [index, level] = GetParam();
    PrefsManager::selectedBike(index);
    PrefsManager::SetBikesCurrentUpgradeLevel(index, level);
    ASSERT_TRUE(h.LoadScene(2));
    // an empty road: the traffic never starts
    if (engine::SceneObject* traffic = h.FindObject("Traffic Pooling")) traffic->SetActive(false);
    h.StepFrames(2);
    auto* bike = h.Find<BikeController>();
    ASSERT_NE(bike, nullptr);
    ASSERT_NE(h.FindObject("SpawnPoint"), nullptr);
    EXPECT_EQ(h.FindObject("SpawnPoint")->GetTransform().Position().z, 0.0f);
    EXPECT_LT(bike->GetPosZ(), 0.1f) << "the bike starts at the spawn point";

    const RideLog log = HoldGas(h, *bike, 30);

    SCOPED_TRACE(bike->playerBikeProperties->playerBike.bikeName);
    std::string gears;
    for (int g : log.gears) gears += std::to_string(g) + " ";
    SCOPED_TRACE("gears " + gears);
    EXPECT_FALSE(log.crashed);
    EXPECT_EQ(*Krel_GamePlayHandler::gameState, GameState::Running);
    // Capped at the top speed, then the frame's drag takes its 1.2 m/s^2 off again.
    EXPECT_NEAR(bike->GetSpeedMs(), bike->GetMaxSpeed(), 1.2f * h.FrameStep() + 1e-3f);
    // Checked first because the loop below would pass without comparing anything on a log of one
    // gear or none.
    ASSERT_GE(log.gears.size(), 3u) << "at least two up-shifts";
    // A skipped gear such as 1, 3 fails here, and so does a down-shift such as 3, 2.
    for (size_t i = 1; i < log.gears.size(); ++i) EXPECT_EQ(log.gears[i], log.gears[i - 1] + 1);
    EXPECT_GT(log.lowestX, bike->settings.leftEnvLimit + bike->GetQuarterWidth());
    EXPECT_LT(log.highestX, bike->settings.rightEnvLimit - bike->GetQuarterWidth());
    EXPECT_LE(bike->GetRpm(), bike->settings.engine.MaxEngineRPM);
    EXPECT_TRUE(Krel_GamePlayHandler::Instance()->gameStarted);
    // about 30 s near top speed cover well over half a kilometre
    EXPECT_GT(Krel_GamePlayHandler::Instance()->distanceCovered, 0.6f);
}

// Range excludes its end, so the indices are 0 to 7; with levels 0 and 5 that makes 16 rides.
INSTANTIATE_TEST_SUITE_P(EveryBike, GameplayRide,
                         ::testing::Combine(::testing::Range(0, 8), ::testing::Values(0, 5)));

TEST(GameplayRide, BikesFeelDifferent) {
    const auto& bikes = content::BikeCatalog::Bikes();
    ASSERT_EQ(bikes.size(), 8u) << "EveryBike rides each of them";
    // Each bike is compared with the one before it, which puts power and cost in strictly rising
    // order over the whole list, but only tells the gear ratios of neighbours apart.
    for (size_t i = 1; i < bikes.size(); ++i) {
        SCOPED_TRACE(bikes[i].bike.bikeName);
        EXPECT_GT(bikes[i].bike.powerBase, bikes[i - 1].bike.powerBase);
        EXPECT_GT(bikes[i].bike.baseCost, bikes[i - 1].bike.baseCost);
        EXPECT_NE(bikes[i].settings.engine.GearRatio, bikes[i - 1].settings.engine.GearRatio);
    }
}

}  // namespace
}  // namespace game
