// The gameplay scene with its traffic: a scripted rider holds the throttle for a minute without
// steering, in career mode so that a crash is revived and the ride goes on; a rider who never
// touches the throttle has the traffic keep ahead of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "game/core/PrefsManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace game {
namespace {

TEST(GameplayTrafficRide, AMinuteOfThrottleMeetsTheTraffic) {
    engine::LogCapture capture;
    int recycled = 0;
    int outOfStep = 0;  // frames × cars whose colliders were not where the car was
    float laneX = 0;
    {
        engine::Harness h({.seed = 5, .registerScenes = content::RegisterScenes});
        PrefsManager::currentMode(1);
        ASSERT_TRUE(h.LoadScene(2));
        h.StepFrames(2);
        BikeController* bike = h.Find<BikeController>();
        Krel_TrafficPooling* pool = Krel_TrafficPooling::Instance();
        ASSERT_NE(bike, nullptr);
        ASSERT_NE(pool, nullptr);
        ASSERT_EQ(pool->_trafficCars.size(), 17u);
        laneX = bike->GetPosX();

        h.PressKey(engine::Key::Up);
        std::map<const Krel_TrafficCar*, float> lastZ;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            h.StepFrames(1);
            const float riderZ = bike->GetPosZ();
            for (const auto& ref : pool->_trafficCars) {
                const float z = ref->GetTransform().Position().z;
                auto it = lastZ.find(ref.Get());
                if (it != lastZ.end() && it->second < riderZ - 50.0f && z > riderZ + 100.0f)
                    ++recycled;
                lastZ[ref.Get()] = z;
                // an idle car is out of the physics world and a car on the road is in it
                const bool on = ref->GetObject().ActiveInHierarchy();
                if ((ref->bodyCollider->PhysicsSlot() >= 0) != on ||
                    (ref->triggerCollider->PhysicsSlot() >= 0) != on)
                    ++outOfStep;
            }
        }
        EXPECT_GT(bike->GetPosZ(), 200.0f) << "the rider got somewhere between the crashes";
        EXPECT_NEAR(bike->GetPosX(), laneX, 3.5f) << "no steering: the rider keeps to its lane";
    }
    const std::vector<std::string> log = capture.Texts("traffic");
    const auto count = [&](const char* prefix) {
        return std::count_if(log.begin(), log.end(),
                             [&](const std::string& s) { return s.starts_with(prefix); });
    };
    const auto nearMisses = count("Near miss");
    const auto crashes = count("The bike crashed");
    RecordProperty("recycled", recycled);
    RecordProperty("nearMisses", static_cast<int>(nearMisses));
    RecordProperty("crashes", static_cast<int>(crashes));
    EXPECT_GT(recycled, 0) << "cars fell behind and were placed ahead again";
    EXPECT_EQ(outOfStep, 0);
    EXPECT_GT(nearMisses + crashes, 0);
}

TEST(GameplayTrafficRide, CarsAtARiderAtBaseSpeedKeepALittleAheadOfIt) {
    engine::Harness h({.seed = 5, .registerScenes = content::RegisterScenes});
    PrefsManager::currentMode(1);
    ASSERT_TRUE(h.LoadScene(2));
    // the pool makes its cars before the bike has ridden a frame; a few frames later every car
    // must know the rider's base speed all the same
    h.StepFrames(5);
    BikeController* bike = h.Find<BikeController>();
    Krel_TrafficPooling* pool = Krel_TrafficPooling::Instance();
    ASSERT_TRUE(bike && pool);
    int checked = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        h.StepFrames(1);
        // no throttle: the bike coasts at its base speed (a slow hit may slow it for a while)
        if (bike->GetSpeedMs() != bike->GetBaseSpeed()) continue;
        for (const auto& ref : pool->_trafficCars) {
            const Krel_TrafficCar& car = *ref;
            // a car placed this very frame has not driven a physics step yet
            if (!car.GetObject().ActiveSelf() || car.GetSpawnProtection() < 0.1f) continue;
            SCOPED_TRACE(car.GetObject().Name());
            EXPECT_EQ(car.GetBaseSpeed(), bike->GetBaseSpeed());
            EXPECT_FLOAT_EQ(car.GetMinAheadSpeed(), bike->GetSpeedMs() + 1.0f);
            EXPECT_GE(car.GetSpeed(), std::min(bike->GetSpeedMs() + 1.0f, car.GetMaximumSpeed()));
            ++checked;
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(checked, 60 * 15 * 5) << "cars were around the rider most of the ride";
}

}  // namespace
}  // namespace game
