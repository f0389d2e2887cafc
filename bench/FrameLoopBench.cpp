// Cost of one headless frame of the engine loop: components with a little per-frame work,
// routines waiting on frames and seconds, and moving physics bodies, all through the test
// harness (null sound and drawing). Beside the time per frame it reports the heap allocations
// per steady frame, which must be zero: a global operator new counts them.
//
//   build/release/bench/FrameLoopBench            all cases
//   ... --benchmark_filter=FrameLoop/1000/100/50  the budget case

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "bench/support/HeapCounter.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"

// ---------------------------------------------------------------- allocation counter

namespace {

using namespace engine;

// ---------------------------------------------------------------- the load

// Bobs its object up and down: a transform write and a little arithmetic per frame.
class Bobber : public Component {
  public:
    float phase = 0;
    float rate = 1.5f;  ///< radians per second
    void OnFrame() override {
        phase += rate * Time::DeltaTime();
        if (phase > 6.2831853f) phase -= 6.2831853f;
        glm::vec3 p = GetTransform().LocalPosition();
        p.y = 0.25f * std::sin(phase);
        GetTransform().SetLocalPosition(p);
    }
};

// Owns routines, but has no per-frame callback of its own.
class Waiter : public Component {
  public:
    int wakes = 0;
    Routine EverySeconds(float seconds) {
        for (;;) {
            co_await WaitSeconds{seconds};
            ++wakes;
        }
    }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            ++wakes;
        }
    }
};

void Populate(World& w, int components, int routines, int bodies) {
    for (int i = 0; i < components; ++i) {
        SceneObject& o = w.CreateObject("bobber");
        o.GetTransform().SetLocalPosition({float(i % 40), 0, float(i / 40)});
        o.AddComponent<Bobber>().phase = 0.01f * i;
    }
    if (routines > 0) {
        Waiter& waiter = w.CreateObject("waiter").AddComponent<Waiter>();
        for (int i = 0; i < routines; ++i) {
            if (i % 2)
                waiter.StartRoutine(waiter.EverySeconds(0.1f + 0.01f * (i % 30)));
            else
                waiter.StartRoutine(waiter.EveryFrame());
        }
    }
    for (int i = 0; i < bodies; ++i) {
        // boxes 4 m apart on a grid, sliding forward side by side: moving, never touching
        SceneObject& o = w.CreateObject("body");
        o.GetTransform().SetLocalPosition({4.0f * (i % 10), 1, 4.0f * (i / 10)});
        o.AddComponent<BoxCollider>().SetSize({1.8f, 1.4f, 3.5f});
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetVelocity({0, 0, 10.0f + i % 5});
    }
}

// Steps frames and reports the heap allocations of the steady ones.
template <typename StepOne>
void Measure(benchmark::State& state, StepOne step) {
    for (int i = 0; i < 120; ++i) step();  // past every first-frame start and lazily grown buffer
    const uint64_t before = bench::HeapCounter::Allocations();
    for (auto _ : state) step();
    const uint64_t allocated = bench::HeapCounter::Allocations() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocated) / double(state.iterations()));
}

// The whole headless engine: every subsystem the harness makes (physics, input, interface input,
// tweens, null sound, null drawing).
void FrameLoop(benchmark::State& state) {
    const uint64_t start = bench::HeapCounter::Allocations();
    Harness h;
    Populate(h.GetWorld(), int(state.range(0)), int(state.range(1)), int(state.range(2)));
    // shows the counter is live: setting up does allocate
    state.counters["allocs_setup"] =
        benchmark::Counter(double(bench::HeapCounter::Allocations() - start));
    Measure(state, [&] { h.StepFrames(1); });
}

// The core loop alone with physics: objects, callbacks, routines and Bullet, no other subsystem.
void CoreLoop(benchmark::State& state) {
    World world;
    PhysicsWorld physics;
    world.AddSubsystem(physics);
    Populate(world, int(state.range(0)), int(state.range(1)), int(state.range(2)));
    Measure(state, [&] { world.Step(1.0f / 60); });
    world.RemoveSubsystem(physics);
}

// components / routines / bodies: the whole load, then each part alone
void Loads(benchmark::internal::Benchmark* b) {
    b->Args({1000, 100, 50})
        ->Args({1000, 0, 0})
        ->Args({0, 100, 0})
        ->Args({0, 0, 50})
        ->Args({0, 0, 0})
        ->Unit(benchmark::kMicrosecond);
}
BENCHMARK(FrameLoop)->Apply(Loads);
BENCHMARK(CoreLoop)->Apply(Loads);

}  // namespace

BENCHMARK_MAIN();
