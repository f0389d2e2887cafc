#include "content/audio/GameClips.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numbers>
#include <thread>

#include "content/audio/ClipSynth.h"
#include "content/audio/MusicLoop.h"

// [SECTION] interface sounds
// [SECTION] event sounds
// [SECTION] engines and horns
// [SECTION] table and cache

namespace content {

namespace {

using Tone = ClipSynth::Tone;
using Noise = ClipSynth::Noise;
using Wave = ClipSynth::Wave;

float Note(float midi) {
    return ClipSynth::NoteHz(midi);
}

// ---------------------------------------------------------------- [SECTION] interface sounds

ClipSynth ButtonTap() {
    ClipSynth s(0.08f, 11);
    s.Add(Tone{
        .length = 0.07f, .hz = 1400, .toHz = 900, .gain = 0.6f, .attack = 0.001f, .decay = 0.018f});
    s.Add(Noise{.length = 0.01f, .gain = 0.3f, .centreHz = 4000, .q = 2, .decay = 0.003f});
    return s;
}

// Three bright bell notes up a major arpeggio, the last one held.
ClipSynth MissionComplete() {
    ClipSynth s(1.7f, 12);
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        float start = 0.13f * float(i), length = i == 3 ? 1.5f : 0.45f;
        float hz = Note(notes[i]);
        s.Add(Tone{.start = start,
                   .length = length,
                   .hz = hz,
                   .gain = 0.45f,
                   .decay = i == 3 ? 0.5f : 0.2f});
        s.Add(Tone{.start = start, .length = length, .hz = 2 * hz, .gain = 0.15f, .decay = 0.12f});
        s.Add(Tone{
            .start = start, .length = length, .hz = 3.01f * hz, .gain = 0.08f, .decay = 0.06f});
    }
    return s;
}

// Rapid coin clinks: pairs of close bell partials, each ping a little higher.
ClipSynth CashCount() {
    ClipSynth s(0.6f, 13);
    for (int i = 0; i < 6; ++i) {
        float start = 0.08f * float(i), hz = 2600.0f + 120.0f * float(i % 3);
        s.Add(Tone{.start = start,
                   .length = 0.12f,
                   .hz = hz,
                   .gain = 0.35f,
                   .attack = 0.001f,
                   .decay = 0.03f});
        s.Add(Tone{.start = start,
                   .length = 0.12f,
                   .hz = hz * 1.51f,
                   .gain = 0.2f,
                   .attack = 0.001f,
                   .decay = 0.02f});
    }
    return s;
}

// A sparkle that climbs: many short pings on a rising pentatonic line.
ClipSynth CoinsAttract() {
    ClipSynth s(1.1f, 14);
    const float scale[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 14; ++i) {
        float midi = 84.0f + scale[i % 5] + 12.0f * float(i / 5);
        s.Add(Tone{.start = 0.065f * float(i),
                   .length = 0.2f,
                   .hz = Note(std::min(midi, 108.0f)),
                   .gain = 0.3f,
                   .attack = 0.001f,
                   .decay = 0.05f});
    }
    s.Add(Noise{.length = 1.0f,
                .gain = 0.05f,
                .centreHz = 6000,
                .toCentreHz = 9000,
                .q = 3,
                .attack = 0.3f,
                .decay = 0.4f});
    return s;
}

// Three beeps a second apart, then a long high one: the start of a race.
ClipSynth Countdown() {
    ClipSynth s(3.7f, 15);
    for (int i = 0; i < 3; ++i)
        s.Add(Tone{
            .start = float(i), .length = 0.18f, .hz = 660, .gain = 0.45f, .wave = Wave::Square});
    s.Add(Tone{.start = 3,
               .length = 0.6f,
               .hz = 1320,
               .gain = 0.45f,
               .wave = Wave::Square,
               .decay = 0.4f});
    return s.LowPass(4000);
}

// Tick and tock of an indicator relay, one second, looping.
ClipSynth Ticking() {
    ClipSynth s(1.0f, 16);
    s.Add(Tone{.length = 0.03f, .hz = 2300, .gain = 0.5f, .attack = 0.0005f, .decay = 0.006f});
    s.Add(Noise{.length = 0.02f,
                .gain = 0.4f,
                .centreHz = 3000,
                .q = 4,
                .attack = 0.0005f,
                .decay = 0.004f});
    s.Add(Tone{.start = 0.5f,
               .length = 0.03f,
               .hz = 1700,
               .gain = 0.45f,
               .attack = 0.0005f,
               .decay = 0.006f});
    s.Add(Noise{.start = 0.5f,
                .length = 0.02f,
                .gain = 0.35f,
                .centreHz = 2200,
                .q = 4,
                .attack = 0.0005f,
                .decay = 0.004f});
    return s;
}

// ---------------------------------------------------------------- [SECTION] event sounds

// The sad slide: three falling steps, then a long wobbling low note.
ClipSynth PoliceFail() {
    ClipSynth s(1.8f, 21);
    const float notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        s.Add(Tone{.start = 0.3f * float(i),
                   .length = 0.28f,
                   .hz = Note(notes[i]),
                   .gain = 0.4f,
                   .wave = Wave::Saw,
                   .attack = 0.02f});
    s.Add(Tone{.start = 0.9f,
               .length = 0.9f,
               .hz = Note(64),
               .toHz = Note(63),
               .gain = 0.4f,
               .wave = Wave::Saw,
               .attack = 0.02f,
               .decay = 0.6f,
               .vibratoHz = 6,
               .vibratoDepth = 0.02f});
    return s.LowPass(1800);
}

// A shutter click and the whine of the flash discharging.
ClipSynth CameraFlash() {
    ClipSynth s(0.6f, 22);
    s.Add(Noise{.length = 0.015f,
                .gain = 0.7f,
                .centreHz = 5000,
                .q = 1,
                .attack = 0.0005f,
                .decay = 0.004f});
    s.Add(Noise{.start = 0.05f,
                .length = 0.02f,
                .gain = 0.5f,
                .centreHz = 3000,
                .q = 1,
                .attack = 0.0005f,
                .decay = 0.005f});
    s.Add(Tone{
        .start = 0.02f, .length = 0.55f, .hz = 5200, .toHz = 2600, .gain = 0.18f, .decay = 0.2f});
    return s;
}

// Squelch, a burst of band-limited speech-like buzz and static, squelch.
ClipSynth Radio() {
    ClipSynth s(1.3f, 23);
    s.Add(Noise{.length = 0.06f, .gain = 0.5f, .centreHz = 2500, .q = 1.5f, .attack = 0.001f});
    const float syllables[][3] = {
        {0.1f, 0.18f, 420}, {0.32f, 0.12f, 520}, {0.5f, 0.22f, 380}, {0.78f, 0.2f, 470}};
    for (const auto& sy : syllables) {
        s.Add(Tone{.start = sy[0],
                   .length = sy[1],
                   .hz = 140,
                   .toHz = 120,
                   .gain = 0.25f,
                   .wave = Wave::Saw,
                   .attack = 0.02f});
        s.Add(Noise{.start = sy[0],
                    .length = sy[1],
                    .gain = 0.5f,
                    .centreHz = sy[2] * 2,
                    .q = 3,
                    .attack = 0.02f});
    }
    s.Add(Noise{.start = 0.06f, .length = 1.1f, .gain = 0.12f, .centreHz = 1800, .q = 0.7f});
    s.Add(Noise{.start = 1.16f,
                .length = 0.1f,
                .gain = 0.5f,
                .centreHz = 2500,
                .q = 1.5f,
                .attack = 0.001f,
                .decay = 0.03f});
    return s.Saturate(2.0f);
}

// A body blow, tearing metal and clattering parts.
ClipSynth Crash() {
    ClipSynth s(1.6f, 24);
    s.Add(Tone{
        .length = 0.5f, .hz = 110, .toHz = 38, .gain = 0.8f, .attack = 0.001f, .decay = 0.12f});
    s.Add(Noise{.length = 1.5f,
                .gain = 0.9f,
                .centreHz = 900,
                .toCentreHz = 300,
                .q = 0.8f,
                .attack = 0.001f,
                .decay = 0.3f});
    const float clangs[][2] = {
        {0.0f, 523}, {0.04f, 1187}, {0.11f, 1731}, {0.3f, 2411}, {0.52f, 1460}};
    for (const auto& c : clangs)
        s.Add(Tone{.start = c[0],
                   .length = 0.8f,
                   .hz = c[1],
                   .gain = 0.22f,
                   .attack = 0.001f,
                   .decay = 0.15f});
    for (int i = 0; i < 6; ++i)
        s.Add(Noise{.start = 0.35f + 0.13f * float(i),
                    .length = 0.06f,
                    .gain = 0.3f,
                    .centreHz = 3500,
                    .q = 5,
                    .attack = 0.001f,
                    .decay = 0.015f});
    return s.Saturate(1.5f);
}

// A dull thud followed by a short grinding scrape.
ClipSynth SlowHit() {
    ClipSynth s(0.5f, 25);
    s.Add(
        Tone{.length = 0.2f, .hz = 95, .toHz = 60, .gain = 0.7f, .attack = 0.001f, .decay = 0.06f});
    s.Add(Noise{
        .length = 0.12f, .gain = 0.6f, .centreHz = 400, .q = 0, .attack = 0.001f, .decay = 0.04f});
    s.Add(Noise{.start = 0.05f,
                .length = 0.42f,
                .gain = 0.35f,
                .centreHz = 2200,
                .toCentreHz = 1500,
                .q = 2,
                .attack = 0.02f,
                .decay = 0.15f});
    return s.Saturate(1.2f);
}

// Air torn past the ear: a band of noise sweeping up and back down.
ClipSynth NearMiss() {
    ClipSynth s(0.7f, 26);
    s.Add(Noise{.length = 0.35f,
                .gain = 0.8f,
                .centreHz = 500,
                .toCentreHz = 2600,
                .q = 1.2f,
                .attack = 0.25f});
    s.Add(Noise{.start = 0.3f,
                .length = 0.4f,
                .gain = 0.8f,
                .centreHz = 2600,
                .toCentreHz = 400,
                .q = 1.2f,
                .attack = 0.01f,
                .decay = 0.12f});
    s.Add(Tone{.start = 0.2f,
               .length = 0.4f,
               .hz = 330,
               .toHz = 220,
               .gain = 0.15f,
               .wave = Wave::Saw,
               .attack = 0.1f,
               .decay = 0.15f});
    return s.LowPass(5000);
}

// ---------------------------------------------------------------- [SECTION] engines and horns

// An engine: firing pulses that ring and die within each cycle, over a half-rate throb, with
// intake hiss. The firing rate glides from `hz` to `toHz`; `bright` is the low-pass corner.
ClipSynth Engine(float seconds, float hz, float toHz, float bright, uint32_t seed) {
    ClipSynth s(seconds, seed);
    std::vector<float>& v = s.Samples();
    double phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        float u = float(i) / float(v.size());
        float f = hz * std::pow(toHz / hz, u);
        phase += double(f) / ClipSynth::kRate;
        double p = phase - std::floor(phase);
        float pulse = float(std::exp(-p * 5.0) * std::sin(2.0 * std::numbers::pi * p * 2.5));
        float throb = 0.35f * ClipSynth::Oscillator(Wave::Sine, phase * 0.5);
        v[i] = 0.6f * pulse + throb;
    }
    s.Add(Noise{.length = seconds, .gain = 0.08f, .centreHz = 1200, .q = 0.7f});
    return std::move(s.LowPass(bright).Saturate(1.8f).RemoveDc());
}

ClipSynth EngineIdle() {
    return std::move(Engine(1.05f, 28, 28, 900, 31).MakeLoop(0.05f).RemoveDc());
}
// Revs climb through the gear, then dip as the next one bites.
ClipSynth EngineUpShift() {
    ClipSynth rise = Engine(0.65f, 32, 105, 1800, 32);
    ClipSynth fall = Engine(0.2f, 105, 80, 1800, 33);
    std::vector<float>& v = rise.Samples();
    v.insert(v.end(), fall.Samples().begin(), fall.Samples().end());
    return std::move(rise.RemoveDc());
}
ClipSynth EngineRunning() {
    return std::move(Engine(1.05f, 84, 84, 2200, 34).MakeLoop(0.05f).RemoveDc());
}
ClipSynth TrafficEngine() {
    return std::move(Engine(1.05f, 22, 22, 500, 35)
                         .Add(Noise{.length = 1.05f, .gain = 0.25f, .centreHz = 300, .q = 0})
                         .MakeLoop(0.05f)
                         .RemoveDc());
}

// A horn: two reedy tones a third or so apart, beeped `beeps` times.
ClipSynth Horn(float low, float high, int beeps, float beepLength, uint32_t seed) {
    float gap = 0.08f;
    ClipSynth s(float(beeps) * (beepLength + gap), seed);
    for (int b = 0; b < beeps; ++b) {
        float start = float(b) * (beepLength + gap);
        for (float hz : {low, high})
            s.Add(Tone{.start = start,
                       .length = beepLength,
                       .hz = hz,
                       .gain = 0.35f,
                       .wave = Wave::Saw,
                       .attack = 0.01f});
    }
    return std::move(s.LowPass(2500).Saturate(2.0f));
}

template <MusicLoop::Theme theme>
engine::ClipPtr Music(std::string name) {
    return MusicLoop::Clip(theme, std::move(name), ClipSynth::kRate);
}

// ---------------------------------------------------------------- [SECTION] table and cache

struct Entry {
    const char* name;
    ClipSynth (*build)();
    float peak = 0.85f;  // level the clip is scaled to; 0 = as built
    engine::ClipPtr (*streamed)(std::string name) = nullptr;  // instead of `build`
};
// Every traffic car plays its engine at once, so one of them must be quiet on its own.
constexpr float kTrafficEnginePeak = 0.3f;
constexpr float kBikeEnginePeak = 0.6f;

const std::array<Entry, size_t(GameClip::Count)> kTable{{
    {"button_tap", ButtonTap},
    {"police_fail", PoliceFail},
    {"mission_complete", MissionComplete},
    {"camera_flash", CameraFlash},
    {"ticking", Ticking},
    {"countdown", Countdown},
    {"police_radio", Radio},
    {"crash", Crash},
    {"cash_count", CashCount},
    {"slow_hit", SlowHit},
    {"coins_attract", CoinsAttract},
    {"engine_idle", EngineIdle, kBikeEnginePeak},
    {"engine_upshift", EngineUpShift, kBikeEnginePeak},
    {"engine_running", EngineRunning, kBikeEnginePeak},
    {"horn_car", [] { return Horn(392, 494, 1, 0.45f, 51); }},
    {"horn_truck", [] { return Horn(196, 247, 1, 0.9f, 52); }},
    {"horn_double", [] { return Horn(523, 659, 2, 0.14f, 53); }},
    {"traffic_engine", TrafficEngine, kTrafficEnginePeak},
    {"near_miss", NearMiss},
    {"music", nullptr, 0, Music<MusicLoop::Theme::Menu>},
    {"gameplay_theme_a", nullptr, 0, Music<MusicLoop::Theme::GameplayA>},
    {"gameplay_theme_b", nullptr, 0, Music<MusicLoop::Theme::GameplayB>},
}};

}  // namespace

const char* GameClips::Name(GameClip clip) {
    return clip < GameClip::Count ? kTable[size_t(clip)].name : "none";
}

engine::ClipPtr GameClips::Synthesize(GameClip clip) {
    if (clip >= GameClip::Count) return nullptr;
    const Entry& e = kTable[size_t(clip)];
    if (e.streamed) return e.streamed(e.name);
    ClipSynth synth = e.build();
    if (e.peak > 0) synth.Normalize(e.peak);
    return std::move(synth).ToClip(e.name);
}

namespace {

// Immutable and the same on every run, so one copy serves every scene and every test. Each clip
// is made once, by whichever thread asks first; a second asker waits for it.
struct Slot {
    std::once_flag made;
    engine::ClipPtr clip;
    std::atomic<bool> ready = false;  // `clip` is set
};

Slot& SlotOf(GameClip clip) {
    static std::array<Slot, size_t(GameClip::Count)> cache;
    return cache[size_t(clip)];
}

const engine::ClipPtr& Made(GameClip clip) {
    Slot& slot = SlotOf(clip);
    std::call_once(slot.made, [&] {
        slot.clip = GameClips::Synthesize(clip);
        slot.ready = true;
    });
    return slot.clip;
}

}  // namespace

engine::ClipPtr GameClips::Get(GameClip clip) {
    if (clip >= GameClip::Count) return nullptr;
    return Made(clip);
}

namespace {

// Makes the clips [0, end) in order; `made` of them are done so far.
struct Worker {
    std::mutex mutex;
    std::condition_variable_any changed;
    size_t end = 0;
    size_t made = 0;
    std::jthread thread;  // last: it stops and is joined before the rest goes away

    void Run(std::stop_token stop) {
        std::unique_lock lock(mutex);
        while (changed.wait(lock, stop, [this] { return made < end; })) {
            const size_t next = made;
            lock.unlock();
            Made(GameClip(next));
            lock.lock();
            ++made;
            changed.notify_all();
        }
    }
};

Worker& TheWorker() {
    // The cache is made first, so that it goes away after the worker is joined at exit: no clip
    // is half made while its slot is freed.
    SlotOf(GameClip(0));
    static Worker worker;
    return worker;
}

}  // namespace

bool GameClips::IsMade(GameClip clip) {
    return clip < GameClip::Count && SlotOf(clip).ready;
}

void GameClips::MakeInBackground(GameClip end) {
    Worker& w = TheWorker();
    std::lock_guard lock(w.mutex);
    if (size_t(end) <= w.end) return;
    w.end = std::min(size_t(end), size_t(GameClip::Count));
    if (!w.thread.joinable())
        w.thread = std::jthread([&w](std::stop_token stop) { w.Run(std::move(stop)); });
    w.changed.notify_all();
}

GameClip GameClips::BackgroundEnd() {
    Worker& w = TheWorker();
    std::lock_guard lock(w.mutex);
    return GameClip(w.end);
}

void GameClips::WaitForBackground() {
    Worker& w = TheWorker();
    std::unique_lock lock(w.mutex);
    w.changed.wait(lock, [&w] { return w.made >= w.end; });
}

engine::ClipPtr GameClips::Find(std::string_view name) {
    for (size_t i = 0; i < kTable.size(); ++i)
        if (name == kTable[i].name) return Get(GameClip(i));
    return nullptr;
}

std::vector<engine::ClipPtr> GameClips::Horns() {
    return {Get(GameClip::Horn1), Get(GameClip::Horn2), Get(GameClip::Horn3)};
}

}  // namespace content
