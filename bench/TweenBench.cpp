// Cost of one tween stage with many running tweens, and heap allocations per stage (expected 0:
// a frame of steady play must not allocate).
//
//   build/release/bench/TweenBench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/support/HeapCounter.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

// `count` tweens that never end: a third plain values, a third object moves, a third sequences
// of two scales, so the stage walks every kind.
void TweenStage(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Harness harness;
    engine::World& world = harness.GetWorld();
    std::vector<float> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        switch (i % 3) {
            case 0:
                engine::Tweens::To(values[static_cast<size_t>(i)], 1.0f, 1.0f)
                    .SetLoops(-1, engine::LoopType::Yoyo);
                break;
            case 1:
                engine::Tweens::MoveLocal(world.CreateObject("mover"), {1, 2, 3}, 0.7f)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(-1, engine::LoopType::Yoyo);
                break;
            default: {
                engine::SceneObject& o = world.CreateObject("pulse");
                engine::Tweens::Sequence()
                    .Append(engine::Tweens::Scale(o, 1.2f, 0.5f))
                    .Append(engine::Tweens::Scale(o, 1.0f, 0.5f))
                    .SetLoops(-1);
            }
        }
    }
    engine::TweenSystem& tweens = harness.GetTweens();
    const float dt = 1.0f / 60;
    tweens.OnTweens(world, dt, dt);  // take the new tweens in
    const long before = bench::HeapCounter::Allocations();
    for (auto _ : state) tweens.OnTweens(world, dt, dt);
    state.counters["allocs_per_stage"] =
        benchmark::Counter(static_cast<double>(bench::HeapCounter::Allocations() - before) /
                           static_cast<double>(state.iterations()));
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (tweens.ActiveCount() != static_cast<size_t>(count)) state.SkipWithError("tweens ended");
}
BENCHMARK(TweenStage)->Arg(30)->Arg(300)->Arg(3000);

}  // namespace

BENCHMARK_MAIN();
