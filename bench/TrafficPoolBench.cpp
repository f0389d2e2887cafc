// Cost of placing one recycled car as the pool grows. Every placement attempt scans the whole
// pool twice (same-lane spacing and detection-volume overlap), so one placement should cost time
// in proportion to the number of cars. Also: one whole frame of a run with its traffic driving
// (physics step included), with the heap allocations counted.
//
//   build/release/bench/TrafficPoolBench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/support/HeapCounter.h"
#include "content/bikes/BikeCatalog.h"
#include "content/traffic/TrafficLayers.h"
#include "content/traffic/TrafficVehicles.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/Harness.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace {

constexpr float laneX[] = {-5.25f, -1.75f, 1.75f, 5.25f};

struct PoolScene {
    std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>();
    engine::Harness harness;
    game::Krel_TrafficPooling* pool = nullptr;
    game::BikeController* bike = nullptr;
    game::Krel_GamePlayHandler* flow = nullptr;

    /// `crowded`: the cars stand in the spawn window, so most attempts fail; otherwise they stand
    /// behind the rider, as the cars waiting to be recycled do, and the first attempt succeeds.
    PoolScene(int cars, bool crowded) {
        engine::World& world = harness.GetWorld();
        if (!world.GetSubsystem<engine::PhysicsWorld>()) world.AddSubsystem(*physics);
        content::TrafficLayers::Register();
        engine::SceneObject& rider = world.CreateObject("Rider");
        // the run's owners: the rider's bike, its speed set rather than ridden, and a flow
        // controller that the rider joins once the cars are made
        game::BikeSettings settings = content::BikeCatalog::Bikes().at(0).settings;
        settings.startSpeed = 0;
        bike = &rider.AddComponent<game::BikeController>(settings);
        bike->SetEnabled(false);
        flow = &world.CreateObject("GamePlayHandler").AddComponent<game::Krel_GamePlayHandler>();
        flow->SetEnabled(false);  // the run's state only: no scene to set up, nothing to time
        flow->trafficModeType = game::TrafficType::OneWay;
        flow->bikeController = engine::Ref<game::BikeController>(bike);
        engine::SceneObject& o = world.CreateObject("Traffic Pooling");
        pool = &o.AddComponent<game::Krel_TrafficPooling>();
        for (float x : laneX) {
            engine::SceneObject& m = world.CreateObject("Lane");
            m.GetTransform().SetPosition({x, 0.05f, 0.0f});
            pool->lines.emplace_back(&m);
        }
        pool->mainCamera = &rider;
        pool->spikeChanceAtMax = 0;  // measure placement, not spike blocks
        const content::VehicleShape shape{.name = "Car",
                                          .size = {1.8f, 1.45f, 4.5f},
                                          .maximumSpeed = 14.0f,
                                          .wheelRadius = 0.33f,
                                          .frequence = cars};
        pool->trafficCars.push_back({content::TrafficVehicles::Build(shape), cars});
        harness.StepFrames(1);
        flow->playerGameobject = engine::Ref<engine::SceneObject>(rider);
        // every car active, four abreast
        const float start = crowded ? 150.0f : -100.0f;
        const float rowGap = crowded ? 25.0f : 100.0f / static_cast<float>(cars / 4 + 1);
        for (int i = 0; i < cars; ++i) {
            game::Krel_TrafficCar& car = *pool->_trafficCars[static_cast<size_t>(i)];
            car.GetObject().SetActive(true);
            car.SetCurrentLine(i % 4);
            const float z = start + rowGap * static_cast<float>(i / 4);
            car.GetTransform().SetPosition(
                {laneX[i % 4], 0.05f, crowded ? std::min(z, 400.0f) : z});
        }
    }
};

void PlaceOneCar(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    PoolScene scene(cars, state.range(1) != 0);
    engine::Random::Seed(7);
    size_t next = 0;
    int placed = 0;
    for (auto _ : state) {
        game::Krel_TrafficCar& car = *scene.pool->_trafficCars[next];
        const glm::vec3 home = car.GetTransform().Position();
        const int lane = car.GetCurrentLine();
        scene.pool->ReAlignTraffic(car);
        placed += car.GetObject().ActiveSelf();
        // put it back so every iteration sees the same pool (a few transform writes, timed too:
        // pausing the clock would cost more than they do)
        car.GetObject().SetActive(true);
        car.SetCurrentLine(lane);
        car.GetTransform().SetPosition(home);
        next = (next + 1) % static_cast<size_t>(cars);
    }
    state.counters["cars"] = cars;
    state.counters["placed"] = benchmark::Counter(placed, benchmark::Counter::kAvgIterations);
    state.SetComplexityN(cars);
}

BENCHMARK(PlaceOneCar)
    ->ArgNames({"cars", "crowded"})
    ->ArgsProduct({{10, 40, 160}, {0}})
    ->Complexity(benchmark::oN);
BENCHMARK(PlaceOneCar)
    ->ArgNames({"cars", "crowded"})
    ->ArgsProduct({{10, 40, 160}, {1}})
    ->Complexity(benchmark::oN);

// A rider at 30 m/s with `cars` cars driving, recycled and lit: whole frames at 60 per second.
void TrafficFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    PoolScene scene(cars, false);
    engine::SceneObject* rider = scene.flow->playerGameobject.Get();
    scene.bike->SetSpeedForTest(30.0f);
    scene.flow->SetGameStarted(true);
    // spread the cars over the range the pool keeps them in
    for (int i = 0; i < cars; ++i) {
        game::Krel_TrafficCar& car = *scene.pool->_trafficCars[static_cast<size_t>(i)];
        car.GetTransform().SetPosition(
            {laneX[i % 4], 0.05f, -60.0f + 340.0f * static_cast<float>(i) / cars});
    }
    const auto ride = [&] {
        glm::vec3 p = rider->GetTransform().Position();
        p.z += 0.5f;
        rider->GetTransform().SetPosition(p);
        scene.harness.StepFrames(1);
    };
    for (int i = 0; i < 600; ++i) ride();  // settle: every car has started and been recycled
    const long before = bench::HeapCounter::Allocations();
    for (auto _ : state) ride();
    state.counters["cars"] = cars;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::HeapCounter::Allocations() - before),
                           benchmark::Counter::kAvgIterations);
}

BENCHMARK(TrafficFrame)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
