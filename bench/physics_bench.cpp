// Cost of the physics step in a traffic-like scene: 50 car bodies whose velocity is set every
// step (each a solid body box and a long trigger volume ahead of it), a kinematic rider with a
// trigger moved by hand, three rays from the rider per step, and static trigger markers along
// the road. Cars that fall behind the rider are moved ahead by hand, as the traffic pool does.
// As the pool places them, cars keep their detection volumes apart and drive at one speed, so
// contacts come from the rider passing through and from cars crossing the markers.
// Reports the time of one frame holding one physics step, and heap allocations per step.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>

#include "bench/support/HeapCounter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

constexpr int kCarLayer = 8;
constexpr int kVolumeLayer = 9;
constexpr float kLaneX[4] = {-4.5f, -1.5f, 1.5f, 4.5f};

struct Rider : Component {
    float speed = 25;
    int hits = 0;
    void OnPhysicsStep() override {
        Transform& t = GetTransform();
        t.SetPosition(t.Position() + glm::vec3(0, 0, speed * 0.02f));
        const glm::vec3 from = t.Position();
        const int mask = 1 << kCarLayer;
        hits += Physics::Raycast(from, -t.Right(), 2, mask, QueryTriggers::Ignore);
        hits += Physics::Raycast(from, t.Right(), 2, mask, QueryTriggers::Ignore);
        RaycastHit hit;
        hits += Physics::Raycast(from, -t.Forward(), hit, 5, mask, QueryTriggers::Ignore);
    }
    void OnTriggerEnter(Collider&) override { ++hits; }
};

struct Car : Component {
    Rigidbody* body = nullptr;
    Transform* rider = nullptr;
    float desiredSpeed = 18;
    int seen = 0;
    void OnPhysicsStep() override {
        const glm::vec3 v = body->Velocity();
        body->SetVelocity(glm::mix(v, glm::vec3(0, 0, desiredSpeed), 3 * 0.02f));
        body->SetAngularVelocity(glm::mix(body->AngularVelocity(), glm::vec3(0), 10 * 0.02f));
        if (GetTransform().Position().z < rider->Position().z - 100)
            GetTransform().SetPosition(GetTransform().Position() + glm::vec3(0, 0, 400));
    }
    void OnTriggerStay(Collider&) override { ++seen; }
};

void BuildScene(World& world) {
    SceneObject& rider = world.CreateObject("Rider");
    rider.GetTransform().SetPosition({kLaneX[1], 0.7f, 0});
    auto& riderBox = rider.AddComponent<BoxCollider>();
    riderBox.SetSize({0.6f, 1.4f, 2});
    riderBox.SetTrigger(true);
    rider.AddComponent<Rigidbody>().SetKinematic(true);
    rider.AddComponent<Rider>();

    for (int i = 0; i < 50; ++i) {
        SceneObject& car = world.CreateObject("Car");
        car.GetTransform().SetPosition({kLaneX[i % 4], 0.75f, 20.0f + 8.0f * i});
        auto& rb = car.AddComponent<Rigidbody>();
        rb.SetMass(1500);
        rb.SetDrag(1);
        rb.SetAngularDrag(4);
        rb.SetMaxAngularVelocity(2.5f);
        rb.SetUseGravity(false);
        rb.SetConstraints(RigidbodyConstraints::FreezePositionY |
                          RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationZ);
        SceneObject& shell = world.CreateObject("Body", &car);
        shell.SetLayer(kCarLayer);
        shell.AddComponent<BoxCollider>().SetSize({2, 1.5f, 4});
        SceneObject& volume = world.CreateObject("TriggerVolume", &car);
        volume.SetLayer(kVolumeLayer);
        auto& vbox = volume.AddComponent<BoxCollider>();
        vbox.SetSize({2.8f, 1.5f, 16});
        vbox.SetCenter({0, 0, 6});
        vbox.SetTrigger(true);
        auto& c = car.AddComponent<Car>();
        c.body = &rb;
        c.rider = &rider.GetTransform();
        c.desiredSpeed = 16;
    }
    for (int i = 0; i < 40; ++i) {
        SceneObject& marker = world.CreateObject("Marker");
        marker.GetTransform().SetPosition({0, 1, 50.0f * i});
        auto& box = marker.AddComponent<BoxCollider>();
        box.SetSize({12, 2, 0.5f});
        box.SetTrigger(true);
    }
}

void BM_PhysicsFrame(benchmark::State& state) {
    Harness harness{Harness::Settings{.frameStep = 0.02f}};
    BuildScene(harness.GetWorld());
    harness.StepFrames(200);  // settle: every pool and cache at its working size
    long before = bench::HeapCounter::Allocations();
    long frames = 0;
    for (auto _ : state) {
        harness.StepFrames(1);
        ++frames;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::HeapCounter::Allocations() - before) /
        static_cast<double>(frames);
    state.counters["bodies"] = static_cast<double>(harness.GetPhysics().BodyCount());
    state.counters["colliders"] = static_cast<double>(harness.GetPhysics().ColliderCount());
    state.counters["contacts"] = static_cast<double>(harness.GetPhysics().ContactCount());
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

// Kept out of line so that an instruction profiler can count the steps alone.
__attribute__((noinline)) void TimedStep(PhysicsWorld& physics, World& world) {
    physics.OnPhysicsStep(world, 0.02f);
}

void BM_PhysicsStepOnly(benchmark::State& state) {
    Harness harness{Harness::Settings{.frameStep = 0.02f}};
    BuildScene(harness.GetWorld());
    harness.StepFrames(200);
    PhysicsWorld& physics = harness.GetPhysics();
    for (auto _ : state) TimedStep(physics, harness.GetWorld());
}
BENCHMARK(BM_PhysicsStepOnly)->Unit(benchmark::kMicrosecond);

// The bare case: 50 free boxes driven by velocity, no triggers, no queries.
void BM_FiftyBoxesStep(benchmark::State& state) {
    Harness harness{Harness::Settings{.frameStep = 0.02f}};
    for (int i = 0; i < 50; ++i) {
        SceneObject& o = harness.GetWorld().CreateObject("Box");
        o.GetTransform().SetPosition({kLaneX[i % 4], 0.5f, 6.0f * i});
        o.AddComponent<BoxCollider>();
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetVelocity({0, 0, 10});
    }
    harness.StepFrames(50);
    PhysicsWorld& physics = harness.GetPhysics();
    long before = bench::HeapCounter::Allocations();
    long steps = 0;
    for (auto _ : state) {
        TimedStep(physics, harness.GetWorld());
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::HeapCounter::Allocations() - before) /
        static_cast<double>(steps);
}
BENCHMARK(BM_FiftyBoxesStep)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Harness harness{Harness::Settings{.frameStep = 0.02f}};
    BuildScene(harness.GetWorld());
    harness.StepFrames(50);
    const glm::vec3 from(kLaneX[1], 0.7f, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Physics::Raycast(from, {-1, 0, 0}, 2, 1 << kCarLayer, QueryTriggers::Ignore));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_OverlapBox(benchmark::State& state) {
    Harness harness{Harness::Settings{.frameStep = 0.02f}};
    BuildScene(harness.GetWorld());
    harness.StepFrames(50);
    std::vector<Collider*> found;
    found.reserve(16);
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::OverlapBox({kLaneX[2], 0.75f, 120}, {1.5f, 1, 10}, found,
                                                     glm::quat(1, 0, 0, 0), 1 << kCarLayer));
}
BENCHMARK(BM_OverlapBox)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
