#include "app/SimBench.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ostream>

#include "app/Scenario.h"
#include "app/ScenarioControls.h"
#include "bench/support/HeapCounter.h"
#include "content/Scenes.h"
#include "content/scenes/SceneOptions.h"
#include "engine/storage/Prefs.h"
#include "engine/backends/null/NullRenderBackend.h"
#include "engine/testing/Harness.h"
#include "game/core/PrefsManager.h"
#include "game/rider/BikeController.h"

namespace app {
namespace {

bool ReadInt(const std::string& text, int low, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= low;
}

struct Measured {
    std::vector<double> micros;  ///< per measured frame
    uint64_t allocations = 0;
    int allocatingFrames = 0;
    int crashedAt = -1;  ///< measured frame where the bike was first down; -1 never
};

Measured Ride(const SimBench::Options& options) {
    engine::Harness::Settings settings;
    settings.seed = options.seed;
    settings.registerScenes = content::RegisterScenes;
    engine::Harness harness(settings);
    // the budget is the simulation, everything but drawing: the null backend's render queue
    // (culling, batching, sorting for a screen) is drawing work, so it is left out here
    harness.GetWorld().RemoveSubsystem(harness.GetRender());
    game::PrefsManager::MakePrefs();
    engine::Prefs::SetInt("currentMode", 2);
    engine::Prefs::Flush();
    content::SceneOptions::trafficCars = options.cars;

    Scenario scenario;
    scenario.autopilot = true;
    ScenarioControls controls(harness, scenario);
    harness.LoadScene(2);
    engine::World& world = harness.GetWorld();
    const float step = harness.FrameStep();
    for (int i = 0; i < options.warmup; ++i) {
        controls.Apply(world.GetTime().realTime);
        world.Step(step);
    }
    const game::BikeController* bike = harness.Find<game::BikeController>();

    Measured m;
    m.micros.reserve(static_cast<size_t>(options.frames));
    for (int i = 0; i < options.frames; ++i) {
        const uint64_t before = bench::HeapCounter::Allocations();
        const auto start = std::chrono::steady_clock::now();
        controls.Apply(world.GetTime().realTime);
        world.Step(step);
        const auto end = std::chrono::steady_clock::now();
        const uint64_t made = bench::HeapCounter::Allocations() - before;
        m.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        m.allocations += made;
        if (made > 0) ++m.allocatingFrames;
        if (m.crashedAt < 0 && bike && bike->GetIfCrashed()) m.crashedAt = i;
    }
    return m;
}

int RunSimBench(App& app, const std::vector<std::string>& args) {
    SimBench::Options options;
    std::string error;
    if (!SimBench::ParseOptions(args, options, error)) {
        app.Err() << "bench sim: " << error << "\n";
        return App::kUsageError;
    }
    Measured m = Ride(options);
    std::vector<double> sorted = m.micros;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double us : m.micros) total += us;
    const double mean = total / static_cast<double>(m.micros.size());
    const double median = sorted[sorted.size() / 2];
    const double p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    std::ostream& out = app.Out();
    out << "cars " << options.cars << "\n"
        << "frames " << options.frames << "\n"
        << "us_per_frame_mean " << mean << "\n"
        << "us_per_frame_median " << median << "\n"
        << "us_per_frame_p95 " << p95 << "\n"
        << "fps " << (mean > 0 ? 1e6 / mean : 0) << "\n";
    if (bench::HeapCounter::Counting())
        out << "allocations_per_frame "
            << static_cast<double>(m.allocations) / static_cast<double>(options.frames) << "\n"
            << "frames_allocating " << m.allocatingFrames << "\n";
    else
        out << "allocations_per_frame not counted in this build\n";
    out << "crashed_at_frame " << m.crashedAt << "\n";
    return 0;
}

}  // namespace

bool SimBench::ParseOptions(const std::vector<std::string>& args, Options& options,
                            std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        int value = 0;
        if ((a == "--cars" || a == "--frames" || a == "--warmup" || a == "--seed") && hasValue) {
            const int low = a == "--frames" ? 1 : 0;
            if (!ReadInt(args[++i], low, value)) {
                error = a + " takes a whole number of at least " + std::to_string(low) + ", not '" +
                        args[i] + "'";
                return false;
            }
            if (a == "--cars") options.cars = value;
            if (a == "--frames") options.frames = value;
            if (a == "--warmup") options.warmup = value;
            if (a == "--seed") options.seed = static_cast<uint64_t>(value);
        } else {
            error = "unexpected argument '" + a + "'";
            return false;
        }
    }
    return true;
}

void SimBench::Register(App& app) {
    app.AddCommand({"bench sim", "[--cars N] [--frames F] [--warmup W] [--seed S]",
                    "times gameplay frames without drawing, the autopilot riding among N cars, "
                    "and counts their heap allocations",
                    RunSimBench});
}

}  // namespace app
