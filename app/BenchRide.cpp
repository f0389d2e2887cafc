/*
 * Drives an endless run frame by frame for a bench. The constructor prepares the harness, the
 * prefs and the traffic and then loads the scene; after that the caller alternates Step and
 * Stepped, asks Riding, and calls BringBack when the bike is down. Counting and the hook live in
 * Stepped so that a timer around Step does not include them.
 */
#include "app/BenchRide.h"

#include "content/Scenes.h"
#include "content/scenes/SceneOptions.h"
#include "engine/backends/null/NullRenderBackend.h"
#include "engine/core/World.h"
#include "engine/storage/Prefs.h"
#include "game/core/PrefsManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/modes/EndlessModeController.h"
#include "game/rider/BikeController.h"

namespace app {
namespace {
constexpr int kDiamonds = 1000000;  // more revives than any ride takes
constexpr int kEndlessMode = 2;
constexpr int kGameplayScene = 2;
}  // namespace

engine::Harness::Settings BenchRide::Settings(uint64_t seed) {
    engine::Harness::Settings settings;
    settings.seed = seed;
    settings.registerScenes = content::RegisterScenes;
    return settings;
}

BenchRide::BenchRide(int cars, uint64_t seed, FrameHook hook)
    : harness(Settings(seed)), afterFrame(std::move(hook)) {
    // the budget is the simulation, everything but drawing: the null backend's render queue
    // (culling, batching, sorting for a screen) is drawing work, so it is left out here
    harness.GetWorld().RemoveSubsystem(harness.GetRender());
    // The prefs, the car count and the autopilot are set before LoadScene, so they are in place
    // when the scene starts.
    game::PrefsManager::MakePrefs();
    engine::Prefs::SetInt("currentMode", kEndlessMode);
    engine::Prefs::SetInt("numOfDiamonds", kDiamonds);
    engine::Prefs::Flush();
    content::SceneOptions::trafficCars = cars;
    scenario.autopilot = true;
    harness.LoadScene(kGameplayScene);
    step = harness.FrameStep();
}

void BenchRide::Step() {
    controls.Apply(harness.GetWorld().GetTime().realTime);
    harness.GetWorld().Step(step);
}

// The count goes up before the hook runs, so the hook sees 1 after the first frame.
void BenchRide::Stepped() {
    ++stepped;
    if (afterFrame) afterFrame(harness, stepped);
}

// The bike is looked up once and kept; as long as none is found, each call searches again and
// answers false.
bool BenchRide::Riding() {
    if (!bike) bike = engine::Ref<game::BikeController>(harness.Find<game::BikeController>());
    return bike && bike->Enabled() && !bike->GetIfCrashed() &&
           *game::Krel_GamePlayHandler::gameState == game::GameState::Running;
}

// The test comes after the step, so at least one frame is stepped even if the bike already rides.
// Both counters are added to, not reset, and on failure `frames` has still grown by
// mostFramesDown.
bool BenchRide::BringBack(int& revives, int& frames) {
    for (int down = 0; down < mostFramesDown; ++down) {
        const auto* mode = harness.Find<game::EndlessModeController>();
        // The button is clicked only while the offer is open, and a revive counts only when the
        // click succeeds.
        if (mode && mode->IsOfferOpen() && harness.ClickButton("timeoutYesButton")) ++revives;
        Step();
        Stepped();
        ++frames;
        if (Riding()) return true;
    }
    return false;
}

}  // namespace app
