// A scripted rider rides a minute at speed in one lane through the full traffic scene: cars are
// placed ahead, fall behind and come back ahead, and the rider passes close to some of them.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/traffic/TrafficScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace game {
namespace {

TEST(TrafficRide, AMinuteAtSpeedPlacesRecyclesAndScoresNearMisses) {
    engine::LogCapture capture;
    std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>();
    {
        engine::Harness harness({.seed = 11});
        engine::World& world = harness.GetWorld();
        if (!world.GetSubsystem<engine::PhysicsWorld>()) world.AddSubsystem(*physics);

        // the rider rides the inner right lane close to the centre line: both side rays reach
        // the cars of the lanes beside it
        engine::SceneObject& rider = world.CreateObject("Rider");
        rider.GetTransform().SetPosition({0.6f, 0.5f, 0.0f});
        auto& handler = rider.AddComponent<Krel_PlayerHandler>();
        // the run's owners: a flow controller and the rider's bike, ridden at a set speed
        BikeSettings settings;
        settings.startSpeed = 5.6f;
        auto& bike = rider.AddComponent<BikeController>(settings);
        bike.SetEnabled(false);
        bike.SetSpeedForTest(28.0f);
        auto& flow = world.CreateObject("GamePlayHandler").AddComponent<Krel_GamePlayHandler>();
        flow.trafficModeType = TrafficType::OneWay;
        flow.playerGameobject = engine::Ref<engine::SceneObject>(rider);
        flow.bikeController = engine::Ref<BikeController>(bike);
        Krel_TrafficPooling& pool = content::TrafficScene::Build(world, &rider);
        harness.StepFrames(1);
        ASSERT_EQ(pool._trafficCars.size(), 17u);
        EXPECT_GT(std::count_if(pool._trafficCars.begin(), pool._trafficCars.end(),
                                [](const auto& c) { return c->GetObject().ActiveSelf(); }),
                  0);

        harness.StepSeconds(4.0);  // the countdown
        flow.SetGameStarted(true);
        std::map<const Krel_TrafficCar*, float> lastZ;
        int recycled = 0;
        int placedAhead = 0;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            glm::vec3 p = rider.GetTransform().Position();
            p.z += bike.GetSpeedMs() / 60.0f;
            rider.GetTransform().SetPosition(p);
            harness.StepFrames(1);
            for (const auto& ref : pool._trafficCars) {
                const Krel_TrafficCar* car = ref.Get();
                const float z = car->GetTransform().Position().z;
                auto it = lastZ.find(car);
                if (it != lastZ.end() && it->second < p.z - 50.0f && z > p.z + 100.0f) {
                    ++recycled;
                    placedAhead += z >= p.z + 140.0f - 4.0f;
                }
                lastZ[car] = z;
            }
        }
        EXPECT_NEAR(rider.GetTransform().Position().z, 28.0f * 60.0f, 1.0f);
        EXPECT_GT(recycled, 10) << "cars fall behind and come back ahead";
        EXPECT_EQ(placedAhead, recycled);
        EXPECT_GT(handler.nearMisses, 0);
        EXPECT_GT(handler.score, 0.0f);
        EXPECT_GT(handler.distance, 1.6f);
        RecordProperty("recycled", recycled);
        RecordProperty("nearMisses", handler.nearMisses);
    }
    const std::vector<std::string> log = capture.Texts("traffic");
    const auto nearMissLines = std::count_if(
        log.begin(), log.end(), [](const std::string& s) { return s.starts_with("Near miss"); });
    EXPECT_GT(nearMissLines, 0);
}

}  // namespace
}  // namespace game
