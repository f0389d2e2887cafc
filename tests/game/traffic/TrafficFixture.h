#pragma once
// A headless world with physics, the traffic layers named, four lane markers above the road, a
// rider object with a bike whose frame work is off (its speeds are set, not ridden) and a flow
// controller that owns the run, for the traffic and scoring tests.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/bikes/BikeCatalog.h"
#include "content/traffic/TrafficLayers.h"
#include "content/traffic/TrafficVehicles.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/Harness.h"
#include "game/core/Krel_DunewickProperties.h"
#include "game/core/ModeEnum.h"
#include "game/core/PrefsManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace game::testing {

constexpr float laneY = 0.05f;

class TrafficFixture : public ::testing::Test {
  protected:
    TrafficFixture() {
        if (!World().GetSubsystem<engine::PhysicsWorld>()) {
            ownPhysics = std::make_unique<engine::PhysicsWorld>();
            World().AddSubsystem(*ownPhysics);
        }
        content::TrafficLayers::Register();
        EXPECT_EQ(Krel_DunewickProperties::Get().trafficCarsLayer,
                  content::TrafficLayers::TrafficCarMask());
        rider = &World().CreateObject("Rider");
        BikeSettings settings = content::BikeCatalog::Bikes().at(0).settings;
        settings.startSpeed = 5.6f;
        bike = &rider->AddComponent<BikeController>(settings);
        bike->SetEnabled(false);
        StartRun(ModeEnum::endless);
    }
    engine::World& World() { return harness.GetWorld(); }

    /// A fresh flow controller in `mode` (it reads the stored mode when it is made), riding the
    /// fixture's bike on the one-way road; the race is not started. It has no scene to spawn a
    /// bike into, so its first frame logs that and sets nothing up.
    Krel_GamePlayHandler& StartRun(ModeEnum mode) {
        if (flow) World().Destroy(flow->GetObject());
        PrefsManager::currentMode(static_cast<int>(mode));
        flow = &World().CreateObject("GamePlayHandler").AddComponent<Krel_GamePlayHandler>();
        flow->trafficModeType = TrafficType::OneWay;
        flow->playerGameobject = engine::Ref<engine::SceneObject>(rider);
        flow->bikeController = engine::Ref<BikeController>(bike);
        // The run drew its traffic type and soundtrack; the traffic under test draws from the
        // seed as a fresh run's traffic does.
        engine::Random::Seed(seed);
        return *flow;
    }
    /// Takes the rider away from the run (nullptr) or gives it back.
    void SetRider(engine::SceneObject* object) {
        flow->playerGameobject = engine::Ref<engine::SceneObject>(object);
    }

    /// Lane markers at these x, in order, at y = laneY.
    std::vector<engine::Ref<engine::SceneObject>> MakeLanes(std::vector<float> xs) {
        std::vector<engine::Ref<engine::SceneObject>> out;
        for (float x : xs) {
            engine::SceneObject& m = World().CreateObject("Lane");
            m.GetTransform().SetPosition({x, laneY, 0.0f});
            out.emplace_back(&m);
        }
        return out;
    }

    /// A plain car cruising at up to 14 m/s.
    static content::VehicleShape PlainCar(int count) {
        return {.name = "Car",
                .size = {1.8f, 1.45f, 4.5f},
                .maximumSpeed = 14.0f,
                .wheelRadius = 0.33f,
                .frequence = count};
    }

    /// A pool over `lanes` holding `count` plain cars (and nothing scattered: the rider is
    /// taken away while the pool starts, unless `scatter`).
    Krel_TrafficPooling& MakePool(std::vector<float> lanes, int count, bool scatter = false) {
        return MakePool(std::move(lanes), std::vector{PlainCar(count)}, scatter);
    }
    /// A pool over `lanes` holding the cars of `shapes`, in order.
    Krel_TrafficPooling& MakePool(std::vector<float> lanes,
                                  const std::vector<content::VehicleShape>& shapes,
                                  bool scatter = false) {
        engine::SceneObject& o = World().CreateObject("Traffic Pooling");
        auto& pool = o.AddComponent<Krel_TrafficPooling>();
        pool.lines = MakeLanes(std::move(lanes));
        pool.mainCamera = rider;
        for (const content::VehicleShape& shape : shapes)
            pool.trafficCars.push_back({content::TrafficVehicles::Build(shape), shape.frequence});
        if (!scatter) SetRider(nullptr);
        harness.StepFrames(1);  // start of life: the pool makes its cars
        SetRider(rider);
        return pool;
    }

    int ActiveCars(const Krel_TrafficPooling& pool) const {
        int n = 0;
        for (const auto& car : pool._trafficCars) n += car && car->GetObject().ActiveSelf();
        return n;
    }

    // declared first so it outlives the harness's world and its colliders
    std::unique_ptr<engine::PhysicsWorld> ownPhysics;
    static constexpr uint64_t seed = 1;
    engine::Harness harness{{.seed = seed}};
    engine::SceneObject* rider = nullptr;
    BikeController* bike = nullptr;
    Krel_GamePlayHandler* flow = nullptr;
};

}  // namespace game::testing
