#pragma once
// A headless world with physics, the traffic layers named, four lane markers above the road and a
// rider object, for the traffic and scoring tests.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/traffic/TrafficLayers.h"
#include "content/traffic/TrafficVehicles.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/Harness.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/traffic/Krel_TrafficPooling.h"
#include "game/traffic/TrafficRunLink.h"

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
        TrafficRunLink::Run().trafficCarsLayer = content::TrafficLayers::TrafficCarMask();
        rider = &World().CreateObject("Rider");
        TrafficRunLink::Rider().object = rider;
        TrafficRunLink::Rider().baseSpeed = 5.6f;
        TrafficRunLink::Rider().curSpeed = 5.6f;
    }
    engine::World& World() { return harness.GetWorld(); }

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
        if (!scatter) TrafficRunLink::Rider().object.Reset();
        harness.StepFrames(1);  // start of life: the pool makes its cars
        TrafficRunLink::Rider().object = rider;
        return pool;
    }

    int ActiveCars(const Krel_TrafficPooling& pool) const {
        int n = 0;
        for (const auto& car : pool._trafficCars) n += car && car->GetObject().ActiveSelf();
        return n;
    }

    // declared first so it outlives the harness's world and its colliders
    std::unique_ptr<engine::PhysicsWorld> ownPhysics;
    engine::Harness harness;
    engine::SceneObject* rider = nullptr;
};

}  // namespace game::testing
