#include "app/RideStartBench.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <ostream>

#include "app/GameWindow.h"
#include "app/StartupBench.h"
#include "content/scenes/GameplayScene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
// The main menu's start and the mode panel's: either may be the one that begins a run.
constexpr const char* kStarts[] = {"StartButton", "ModeStartButton"};
constexpr int kFrameLimit = 20000;  // a start that never reaches the run is stuck

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

engine::Button* Clickable(engine::World& world, const char* name) {
    engine::SceneObject* object = world.Find(name);
    engine::Button* button =
        object && object->ActiveInHierarchy() ? object->GetComponent<engine::Button>() : nullptr;
    return button && button->IsInteractable() ? button : nullptr;
}

// One start of the game: through the menu to the click, then frames until the run's first one
// is drawn. False, with `error`, when the window cannot open or the run never starts.
bool TimeOneStart(float fixedStep, RideStartBench::Wait& wait, std::string& error) {
    GameWindow::Options w;
    w.settings.display.vsync = false;
    w.inMemoryPrefs = true;
    w.fixedStep = fixedStep;
    w.frames = 1;        // unattended: the privacy step is answered
    w.press = {"none"};  // the menu's buttons are pressed here, not by the window
    GameWindow game(std::move(w));
    if (!game.Start(error)) return false;
    engine::World& world = game.GetWorld();
    const int gameplay = content::GameplayScene::buildIndex;
    Clock::time_point clicked;
    bool pressed[std::size(kStarts)] = {};
    for (int frame = 0; frame < kFrameLimit; ++frame) {
        game.AnswerForThePlayer();
        // Each start is pressed once, and the wait begins again with it: the last one pressed
        // before the run began is the click that began it.
        for (bool& done : pressed) {
            engine::Button* start = done ? nullptr : Clickable(world, kStarts[&done - pressed]);
            if (start && start->Click()) {
                done = true;
                clicked = Clock::now();
                wait.frameMs.clear();
            }
        }
        const bool running = world.Scenes().ActiveSceneIndex() == gameplay;
        if (!game.Frame()) break;
        wait.frameMs.push_back(game.LastFrameSeconds() * 1000.0);
        // the scene takes over at the end of a frame: the next one is the run's first
        if (running) {
            wait.frames = static_cast<int>(wait.frameMs.size());
            wait.totalMs =
                std::chrono::duration<double, std::milli>(Clock::now() - clicked).count();
            return true;
        }
    }
    error = "the run did not start from the menu";
    return false;
}

}  // namespace

double RideStartBench::Wait::LongestMs() const {
    return frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end());
}

double RideStartBench::Wait::StalledMs(double typicalMs) const {
    double stalled = 0;
    for (double ms : frameMs) stalled += std::max(0.0, ms - typicalMs);
    return stalled;
}

bool RideStartBench::ParseOptions(const std::vector<std::string>& args, Options& o,
                                  std::string& error) {
    return StartupBench::ParseRuns(args, o.runs, error);
}

int RideStartBench::Run(App& app, const Options& o) {
    std::string error;
    // On a fixed step every frame is 1/60 s of the bar whatever it cost: the bar's own length.
    Wait bar;
    if (!TimeOneStart(1.0f / 60, bar, error)) {
        app.Err() << "lanesplit bench ridestart: " << error << "\n";
        return 1;
    }
    std::vector<double> totals, longest, stalled;
    for (int run = 0; run < o.runs; ++run) {
        Wait wait;
        if (!TimeOneStart(0, wait, error)) {
            app.Err() << "lanesplit bench ridestart: " << error << "\n";
            return 1;
        }
        const double typical = Median(wait.frameMs);
        totals.push_back(wait.totalMs);
        longest.push_back(wait.LongestMs());
        stalled.push_back(wait.StalledMs(2 * typical));
    }
    app.Out() << fmt::format(
        "ridestart_ms_median {:.1f}\nbar_minimum_ms {:.1f}\nbar_minimum_frames {}\n"
        "longest_frame_ms_median {:.1f}\nstalled_ms_median {:.1f}\nruns {}\n",
        Median(totals), bar.frames * 1000.0 / 60, bar.frames, Median(longest), Median(stalled),
        o.runs);
    return 0;
}

void RideStartBench::Register(App& app) {
    app.AddCommand({"bench ridestart", "[--runs N]",
                    "starts the game N times (5) in a 1280x720 window without vsync, clicks "
                    "through the menu to a run and prints the median ms from the click that "
                    "starts the run to its first drawn frame, the loading bar's own share of it "
                    "(the same start on a fixed 1/60 s step), the longest frame of the wait and "
                    "the time frames took beyond twice the wait's typical frame",
                    [](App& a, const std::vector<std::string>& args) {
                        Options options;
                        std::string error;
                        if (!ParseOptions(args, options, error)) {
                            a.Err() << "lanesplit bench ridestart: " << error << "\n";
                            return App::kUsageError;
                        }
                        return Run(a, options);
                    }});
}

}  // namespace app
