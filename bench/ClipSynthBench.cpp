// Time to synthesize the game's clips: each one alone, and all of them as a cold start would.

#include <benchmark/benchmark.h>

#include "content/audio/GameClips.h"

namespace {

void SynthesizeOne(benchmark::State& state) {
    auto clip = content::GameClip(state.range(0));
    state.SetLabel(content::GameClips::Name(clip));
    for (auto _ : state) benchmark::DoNotOptimize(content::GameClips::Synthesize(clip));
}
BENCHMARK(SynthesizeOne)
    ->DenseRange(0, int(content::GameClip::Count) - 1)
    ->Unit(benchmark::kMillisecond);

void SynthesizeAll(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < int(content::GameClip::Count); ++i)
            benchmark::DoNotOptimize(content::GameClips::Synthesize(content::GameClip(i)));
}
BENCHMARK(SynthesizeAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
