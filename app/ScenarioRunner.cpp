/*
 * Carries one scenario from set-up to summary in a single call: it builds a harness, puts
 * preferences and options in place, loads the start scene and steps the world until the run is
 * over. Preferences, recorder and observer must be ready before the scene loads, because loading
 * is where the run begins. In each frame the input goes in first, then the world steps, then the
 * recorder and the trace take their turn.
 */
#include "app/ScenarioRunner.h"

#include "app/RunObserver.h"
#include "app/RunRecorder.h"
#include "app/ScenarioControls.h"
#include "content/Scenes.h"
#include "content/scenes/SceneOptions.h"
#include "content/scenes/SurvivingServices.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/core/PrefsManager.h"

#include <fmt/format.h>

#include <chrono>

namespace app {

// The frame rate is the average over wall time, so 3600 frames in 2 s give 1800; a wall time of 0
// gives 0 instead of a division by zero.
std::string SimSummary::ToJson() const {
    JsonLine line;
    line.Integer("frames", static_cast<int64_t>(frames))
        .Number("simSeconds", simSeconds)
        .Number("wallSeconds", wallSeconds)
        .Number("fps", wallSeconds > 0 ? frames / wallSeconds : 0)
        .Number("distance", distance)
        .Integer("nearMisses", nearMisses)
        .Integer("crashes", crashes);
    return line.Finish();
}

ScenarioRunner::ScenarioRunner(const Scenario& scenario, std::ostream* traceOut,
                               RunRecorder* recorder, std::filesystem::path analyticsDir)
    : scenario(scenario),
      trace(traceOut),
      recorder(recorder),
      analyticsDir(std::move(analyticsDir)) {}

std::optional<ScenarioError> ScenarioRunner::Run(SimSummary& summary) {
    const auto wallStart = std::chrono::steady_clock::now();
    engine::Harness::Settings settings;
    settings.frameStep = static_cast<float>(1.0 / scenario.fps);
    settings.seed = scenario.seed;
    settings.registerScenes = content::RegisterScenes;
    // a run never depends on the machine's network unless its scenario asks for it
    std::string error;
    settings.services =
        engine::ServiceSettings::Load({{"the headless run", R"({"network": "online"})"},
                                       {"the scenario's services", scenario.servicesJson}},
                                      error);
    // This check and the scene check below return before any preference is written, and `summary`
    // is left untouched.
    if (!settings.services) return ScenarioError{"services", error};
    settings.analyticsDir = analyticsDir;
    engine::Harness harness(settings);
    if (!harness.GetWorld().Scenes().HasScene(scenario.scene))
        return ScenarioError{"scene", fmt::format("no scene has build index {}", scenario.scene)};

    // a run that starts past the splash scene still starts from a first start's preferences
    if (scenario.scene != 0) game::PrefsManager::MakePrefs();
    // Written after the first-start preferences, so the scenario's value wins where both set a
    // key, and the last entry wins if a key is repeated.
    for (const auto& pref : scenario.prefs) {
        if (const int* i = std::get_if<int>(&pref.value))
            engine::Prefs::SetInt(pref.key, *i);
        else
            engine::Prefs::SetFloat(pref.key, std::get<float>(pref.value));
    }
    engine::Prefs::Flush();
    content::SceneOptions::traffic = scenario.traffic;

    // Captured once the scenario's preferences are in and before the scene loads, so the recording
    // holds the values the run starts from.
    if (recorder) {
        recorder->CapturePrefs();
        recorder->SetStartScene(scenario.scene);
    }
    RunObserver observer(harness.GetWorld(), trace);  // listens before the scene comes to life
    ScenarioControls controls(harness, scenario);
    // the splash scene makes the services that outlive it; a run that starts later makes them
    if (scenario.scene != 0) content::SurvivingServices::Build(harness.GetWorld());
    harness.LoadScene(scenario.scene);

    engine::World& world = harness.GetWorld();
    const double epsilon = 1e-9;
    double nextSample = 0;
    size_t frame = 0;
    while (true) {
        const double now = world.GetTime().realTime;
        const bool recorded = !scenario.frameSteps.empty();
        // Recorded steps end the run by count and ignore the duration; otherwise the clock
        // decides. The tolerance keeps a clock a rounding error short of the duration from adding
        // a frame.
        if (recorded ? frame >= scenario.frameSteps.size() : now + epsilon >= scenario.duration) break;
        controls.Apply(now);
        const float dt = recorded ? scenario.frameSteps[frame] : settings.frameStep;
        if (recorder) recorder->BeforeFrame(world);
        world.Step(dt);
        if (recorder) recorder->AfterFrame(dt, harness.GetInput());
        ++frame;
        // At most one sample per frame, taken after the step. The target advances by the interval,
        // not from the current time, so late samples do not shift later ones: 0.25 s frames
        // sampled every 0.5 s give samples at 0.25, 0.5 and 1.0 s.
        if (world.GetTime().realTime + epsilon >= nextSample) {
            observer.WriteSample();
            nextSample += scenario.sampleEvery;
        }
    }
    observer.WriteEnd();

    // Replaces the whole struct, so the fields below must be set after it.
    summary = observer.Summary();
    summary.frames = frame;
    summary.simSeconds = world.GetTime().realTime;
    summary.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return std::nullopt;
}

}  // namespace app
