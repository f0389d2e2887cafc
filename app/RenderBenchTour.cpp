/*
 * Walks the game through the phases of a run by pressing its buttons and riding with the
 * autopilot. Reach draws frames until Shows finds the phase on screen, with StepTowards clicking
 * and steering before each; the caller then alternates Play with its own timed frame while Showing
 * allows. The autopilot and the held keys are kept from phase to phase, and each phase is reached
 * from where the last one left the game.
 */
#include "app/RenderBenchTour.h"

#include <algorithm>
#include <span>

#include "app/GameWindow.h"
#include "app/ScenarioControls.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/core/ModeEnum.h"
#include "game/core/PrefsManager.h"
#include "game/modes/EndlessModeController.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_TrafficPooling.h"
#include "game/ui/MainMenuManager.h"

namespace app {
namespace {

constexpr int kMenuScene = 1;
constexpr int kGameplayScene = 2;

// The buttons a player presses, in order, on the way to each phase.
std::span<const std::string_view> ButtonsTo(RenderBenchTour::Phase phase) {
    // Static, because the returned span points into the array and is used after this call ends.
    static constexpr std::string_view toGarage[] = {"GarageButton"};
    // past the first police runs the garage's start leads to the mode selection
    static constexpr std::string_view toRide[] = {"GarageStartButton", "ModeStartButton"};
    static constexpr std::string_view toResults[] = {"timeoutNoButton"};
    switch (phase) {
        case RenderBenchTour::Phase::Garage:
            return toGarage;
        case RenderBenchTour::Phase::Ride:
            return toRide;
        case RenderBenchTour::Phase::Results:
            return toResults;
        default:
            return {};
    }
}

}  // namespace

std::string_view RenderBenchTour::Name(Phase phase) {
    switch (phase) {
        case Phase::Menu:
            return "menu";
        case Phase::Garage:
            return "garage";
        case Phase::Ride:
            return "ride";
        case Phase::Crash:
            return "crash";
        case Phase::Offer:
            return "offer";
        case Phase::Results:
            return "results";
    }
    return "?";
}

RenderBenchTour::RenderBenchTour(GameWindow& g) : game(g) {}

void RenderBenchTour::PrepareSave() {
    // With fewer runs stored, GarageStartButton would not lead to the mode selection, and the
    // ModeStartButton that ButtonsTo lists next would not come up.
    game::PrefsManager::numOfTimesUserHasPlayed(game::MainMenuManager::firstPoliceRuns);
    game::PrefsManager::currentMode(static_cast<int>(game::ModeEnum::endless));
}

bool RenderBenchTour::Reach(Phase phase, std::string& error) {
    pressed = 0;
    for (int frame = 0; frame < mostFramesToReach; ++frame) {
        if (Shows(phase)) return true;
        StepTowards(phase);
        if (!game.Frame()) {
            error = "the window closed before the " + std::string(Name(phase)) + " showed";
            return false;
        }
    }
    // The last frame of the loop may be the one that brought the phase up.
    if (Shows(phase)) return true;
    error = "the " + std::string(Name(phase)) + " did not show within " +
            std::to_string(mostFramesToReach) + " frames";
    return false;
}

void RenderBenchTour::StepTowards(Phase phase) {
    game.AnswerForThePlayer();  // the privacy step of a first start
    const auto buttons = ButtonsTo(phase);
    // At most one click per frame, in order: the count moves on after a click that was taken, so a
    // button not yet ready is tried again on the next frame.
    if (pressed < buttons.size() && ClickIfReady(buttons[pressed])) ++pressed;
    // on the way to the crash the autopilot rides into one, from the first frame on
    if (phase == Phase::Crash) autopilot.crashAfter = 0;
    // On the way to the other phases empty keys go in, so keys held in an earlier phase are not
    // carried on.
    HoldAutopilotKeys(game.GetInput(), phase == Phase::Crash ? Ride() : game::AutopilotKeys{},
                      held);
}

// Keys are decided afresh for each frame of the ride; in the other phases none are asked for, so
// the crash plays out without steering.
void RenderBenchTour::Play(Phase phase) {
    HoldAutopilotKeys(game.GetInput(), phase == Phase::Ride ? Ride() : game::AutopilotKeys{}, held);
}

game::AutopilotKeys RenderBenchTour::Ride() {
    const auto* bike = game.GetWorld().FindObjectOfType<game::BikeController>();
    return bike ? autopilot.Decide(*bike, game::Krel_TrafficPooling::Instance())
                : game::AutopilotKeys{};
}

// The crash is cut by count and the offer ends when it closes; the other phases last as long as
// the caller wants frames.
bool RenderBenchTour::Showing(Phase phase, int measured) const {
    if (phase == Phase::Crash) return measured < crashFrames;
    return phase != Phase::Offer || Shows(Phase::Offer);
}

int RenderBenchTour::MostFrames(Phase phase, int frames) {
    return phase == Phase::Crash ? std::min(frames, crashFrames) : frames;
}

// Objects are looked up on each call, not kept, since the tour crosses from the menu scene to the
// gameplay scene.
bool RenderBenchTour::Shows(Phase phase) const {
    engine::World& world = game.GetWorld();
    const int scene = world.Scenes().ActiveSceneIndex();
    const auto* bike = world.FindObjectOfType<game::BikeController>();
    switch (phase) {
        case Phase::Menu:
            return scene == kMenuScene && IsOn("MainMenuCanvas") && IsReady("StartButton");
        case Phase::Garage:
            return IsOn("BikeSelectionCanvas") && IsReady("GarageStartButton");
        case Phase::Ride:
            // past the loading panel, which may still cover the road as the scene comes in
            return scene == kGameplayScene && bike && !bike->GetIfCrashed() &&
                   !IsOn("Pell_Loading");
        case Phase::Crash:
            return scene == kGameplayScene && bike && bike->GetIfCrashed();
        case Phase::Offer: {
            const auto* endless = world.FindObjectOfType<game::EndlessModeController>();
            return endless && endless->IsOfferOpen();
        }
        case Phase::Results:
            return IsOn("levelCompleteCanvas");
    }
    return false;
}

bool RenderBenchTour::ClickIfReady(std::string_view name) {
    engine::SceneObject* object = game.GetWorld().Find(name);
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    // IsReady comes first so that a hidden or disabled button is not clicked; Click's own answer
    // then decides whether the press counts.
    return button && IsReady(name) && button->Click();
}

bool RenderBenchTour::IsOn(std::string_view name) const {
    const engine::SceneObject* object = game.GetWorld().Find(name);
    return object && object->ActiveInHierarchy();
}

bool RenderBenchTour::IsReady(std::string_view name) const {
    const engine::SceneObject* object = game.GetWorld().Find(name);
    const engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    // A button found means the object was found too, so `object` needs no test of its own.
    return button && object->ActiveInHierarchy() && button->IsInteractable();
}

}  // namespace app
