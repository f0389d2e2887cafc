// Cost of the sound stage of a frame: 40 moving 3D sources and a moving listener placed and
// pushed to the null output, with a count of heap allocations per frame in steady play.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/support/HeapCounter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/testing/Harness.h"

namespace {

void PresentMovingSources(benchmark::State& state) {
    engine::Harness h;
    engine::World& world = h.GetWorld();
    engine::SceneObject& ears = world.CreateObject("camera");
    ears.AddComponent<engine::AudioListener>();
    auto clip = engine::AudioClip::FromFloat("loop", std::vector<float>(22050, 0.1f), 22050);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        auto& s = world.CreateObject("car").AddComponent<engine::AudioSource>();
        s.SetPlayOnEnable(false);
        s.SetClip(clip);
        s.SetLoop(true);
        s.SetSpatialBlend(1);
        s.Play();
        sources.push_back(&s);
    }
    float z = 0;
    auto frame = [&] {
        z += 0.5f;
        ears.GetTransform().SetPosition({0, 1, z});
        for (size_t i = 0; i < sources.size(); ++i)
            sources[i]->GetTransform().SetPosition({float(i % 4) - 1.5f, 0, z + float(i) * 3});
        h.GetAudio().OnPresent(world);
    };
    for (int i = 0; i < 60; ++i) frame();  // settle into steady play
    long before = bench::HeapCounter::Allocations();
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        double(bench::HeapCounter::Allocations() - before) / double(frames);
}
BENCHMARK(PresentMovingSources)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
