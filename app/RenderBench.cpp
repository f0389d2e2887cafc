/*
 * Times the game's frames in a window it drives itself and prints the figures of each phase. Run
 * opens the window, then hands it to MeasureTour or, with `demo`, to MeasureDemo; both gather a
 * Samples through TimedFrame, reduce it with Summarise and write it with Format. Warmup frames
 * call Frame directly, so they leave no sample. Failures go to the error output with a status
 * other than 0, which keeps the normal output for figures.
 */
#include "app/RenderBench.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>

#include "app/GameWindow.h"
#include "app/RenderBenchTour.h"
#include "bench/demo/DemoScene.h"
#include "content/Scenes.h"
#include "engine/backends/sdl_gl/SdlGlBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace app {
namespace {

// Picks the nearest rank, with no averaging between neighbours. The values come by copy, so
// sorting leaves the caller's list in its order. They must not be empty, or size() - 1 would wrap
// round.
template <typename T>
T Percentile(std::vector<T> values, double fraction) {
    std::sort(values.begin(), values.end());
    // Adding 0.5 before the cast rounds to the nearest index: with 300 values, 0.95 gives 284.05 +
    // 0.5, so index 284, and 0.5 gives 149.5 + 0.5, so index 150, the upper of the two middle
    // ones.
    const size_t i = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

// The whole text must be the number: from_chars stops at the first character that does not fit, so
// "12x" leaves `end` short and fails. `out` may already hold a number below the minimum when this
// returns false.
bool ParseCount(const std::string& option, const std::string& text, int minimum, int& out,
                std::string& error) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size() || out < minimum) {
        error = option + " needs a whole number of at least " + std::to_string(minimum) +
                ", not '" + text + "'";
        return false;
    }
    return true;
}

bool ParseSeconds(const std::string& option, const std::string& text, double& out,
                  std::string& error) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Written as !(out >= 0) because from_chars reads "nan", for which out < 0 would be false too;
    // this form refuses it.
    if (ec != std::errc() || end != text.data() + text.size() || !(out >= 0) || out > 60) {
        error = option + " needs seconds from 0 to 60, not '" + text + "'";
        return false;
    }
    return true;
}

// What the measured frames of one phase cost.
struct Samples {
    // Filled together, one entry per completed frame, so the lists stay the same length.
    std::vector<double> seconds;
    std::vector<size_t> triangles, drawCalls;
};

// Times one frame from its events to its swap, which on a software rasteriser waits for the
// drawing: the bench's own work between frames is left out.
bool TimedFrame(GameWindow& game, Samples& samples) {
    const auto start = std::chrono::steady_clock::now();
    if (!game.Frame()) return false;
    const auto end = std::chrono::steady_clock::now();
    samples.seconds.push_back(std::chrono::duration<double>(end - start).count());
    // Read after the clock has stopped, so gathering the counts adds nothing to the frame's time.
    const engine::RenderStats s = game.Backend().LastFrame();
    samples.triangles.push_back(s.triangles);
    samples.drawCalls.push_back(s.drawCalls + static_cast<size_t>(game.Backend().UiDrawCalls()));
    return true;
}

void Pause(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string PicturePath(const RenderBench::Options& o, std::string_view phase) {
    if (o.screenshots.empty()) return "";
    return (std::filesystem::path(o.screenshots) / (std::string(phase) + ".png")).string();
}

GameWindow::Options WindowOptions(const RenderBench::Options& o) {
    GameWindow::Options w;
    w.settings.display.vsync = false;
    w.inMemoryPrefs = true;
    w.fixedStep = 1.0f / 60;
    // nobody plays: the privacy step is answered, the network is online, and the tour, not
    // the window, presses the menu's buttons (the count starts in the menu)
    w.frames = 0;
    w.runScene = 1;
    if (o.demo) {
        // Captures the options by reference, so they must live until the scenes are registered;
        // the builder inside holds its own copy of the settings.
        w.registerScenes = [&o](engine::SceneManager& scenes) {
            bench::DemoScene::Settings s;
            s.cars = o.cars;
            s.night = o.night;
            scenes.Register(0, "bench",
                            [s](engine::World& world) { bench::DemoScene::Build(world, s); });
        };
    } else {
        w.registerScenes = content::RegisterScenes;
    }
    return w;
}

// A window that closes halfway still gives the figures of the frames drawn and status 0; one that
// closes during the warmup leaves no samples and ends in the error.
int MeasureDemo(App& app, GameWindow& game, const RenderBench::Options& o) {
    Samples samples;
    for (int frame = 0; frame < o.warmup; ++frame)
        if (!game.Frame()) break;
    for (int frame = 0; frame < o.frames; ++frame) {
        if (frame == o.frames / 2 && !o.screenshots.empty())
            game.Backend().RequestScreenshot(PicturePath(o, "demo"));
        if (!TimedFrame(game, samples)) break;
    }
    if (samples.seconds.empty()) {
        app.Err() << "lanesplit bench render: the window closed before any frame was measured\n";
        return 1;
    }
    app.Out() << RenderBench::Format(
        "demo", RenderBench::Summarise(samples.seconds, samples.triangles, samples.drawCalls));
    return 0;
}

// The phase's measured frames, after the warmup of a steady screen.
bool MeasurePhase(GameWindow& game, RenderBenchTour& tour, RenderBenchTour::Phase phase,
                  const RenderBench::Options& o, Samples& samples) {
    using Phase = RenderBenchTour::Phase;
    // The crash is measured for a limited number of frames and the offer while it is open, so
    // warmup frames would eat into them.
    const bool steady = phase == Phase::Menu || phase == Phase::Garage || phase == Phase::Ride;
    for (int frame = 0; steady && frame < o.warmup; ++frame) {
        tour.Play(phase);
        if (!game.Frame()) return false;
    }
    Pause(o.pause);
    // The middle of the frames the phase can have, not of those asked for: the crash may stop
    // before o.frames / 2, and its picture would not be taken.
    const int pictureAt = RenderBenchTour::MostFrames(phase, o.frames) / 2;
    const std::string picture = PicturePath(o, RenderBenchTour::Name(phase));
    // An offer that closes early ends the loop with fewer samples and still returns true; false is
    // kept for a closed window.
    for (int frame = 0; frame < o.frames && tour.Showing(phase, frame); ++frame) {
        if (frame == pictureAt && !picture.empty()) game.Backend().RequestScreenshot(picture);
        tour.Play(phase);
        if (!TimedFrame(game, samples)) return false;
    }
    return true;
}

int MeasureTour(App& app, GameWindow& game, const RenderBench::Options& o) {
    RenderBenchTour tour(game);
    tour.PrepareSave();
    for (const RenderBenchTour::Phase phase : RenderBenchTour::phases) {
        std::string error;
        if (!tour.Reach(phase, error)) {
            app.Err() << "lanesplit bench render: " << error << "\n";
            return 1;
        }
        Samples samples;
        const bool open = MeasurePhase(game, tour, phase, o, samples);
        // Tested before `open`, so Summarise gets at least one frame. A window that closed after
        // some frames still has its figures printed below, then gives status 1.
        if (samples.seconds.empty()) {
            app.Err() << "lanesplit bench render: no frame of the " << RenderBenchTour::Name(phase)
                      << " was measured\n";
            return 1;
        }
        app.Out() << RenderBench::Format(
            RenderBenchTour::Name(phase),
            RenderBench::Summarise(samples.seconds, samples.triangles, samples.drawCalls));
        app.Out().flush();  // the figures so far stand whatever happens next
        if (!open) {
            app.Err() << "lanesplit bench render: the window closed during the "
                      << RenderBenchTour::Name(phase) << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

bool RenderBench::ParseOptions(const std::vector<std::string>& args, Options& o,
                               std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--night" || a == "--demo") {
            (a == "--night" ? o.night : o.demo) = true;
            continue;
        }
        int* count = a == "--frames"   ? &o.frames
                     : a == "--warmup" ? &o.warmup
                     : a == "--cars"   ? &o.cars
                                       : nullptr;
        if (!count && a != "--pause" && a != "--screenshots") {
            error = "unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // Takes the next argument whatever it is, so "--frames --demo" hands "--demo" to
        // ParseCount, which refuses it. Warmup and cars may be 0, but at least one frame has to be
        // measured.
        const std::string& value = args[++i];
        if (a == "--screenshots")
            o.screenshots = value;
        else if (a == "--pause" && !ParseSeconds(a, value, o.pause, error))
            return false;
        else if (count && !ParseCount(a, value, a == "--frames" ? 1 : 0, *count, error))
            return false;
    }
    return true;
}

RenderBench::Figures RenderBench::Summarise(std::vector<double> frameSeconds,
                                            std::vector<size_t> triangles,
                                            std::vector<size_t> drawCalls) {
    Figures f;
    if (frameSeconds.empty()) return f;
    f.frames = static_cast<int>(frameSeconds.size());
    f.frameMsMedian = Percentile(frameSeconds, 0.5) * 1000.0;
    f.frameMsP95 = Percentile(frameSeconds, 0.95) * 1000.0;
    // Frame times and rates run opposite ways: the 95th percentile of time gives the 5th of fps,
    // and the 5th of time the 95th. A median of 16 ms and a 95th percentile of 20 ms give 62.5 and
    // 50 fps. A time of 0 gives a rate of 0 instead of a division by zero.
    const double fastMs = Percentile(frameSeconds, 0.05) * 1000.0;
    f.fpsMedian = f.frameMsMedian > 0 ? 1000.0 / f.frameMsMedian : 0;
    f.fpsP5 = f.frameMsP95 > 0 ? 1000.0 / f.frameMsP95 : 0;
    f.fpsP95 = fastMs > 0 ? 1000.0 / fastMs : 0;
    if (!triangles.empty()) f.triangles = Percentile(triangles, 0.5);
    if (!drawCalls.empty()) f.drawCalls = Percentile(drawCalls, 0.5);
    return f;
}

std::string RenderBench::Format(std::string_view phase, const Figures& f) {
    // Argument 0, the phase, starts each line, so a script can match a line such as "menu
    // fps_median 62.5" on its own.
    return fmt::format(
        "{0} frames {1}\n{0} fps_median {2:.1f}\n{0} fps_p5 {3:.1f}\n{0} fps_p95 {4:.1f}\n"
        "{0} frame_ms_median {5:.2f}\n{0} frame_ms_p95 {6:.2f}\n{0} triangles {7}\n"
        "{0} draw_calls {8}\n",
        phase, f.frames, f.fpsMedian, f.fpsP5, f.fpsP95, f.frameMsMedian, f.frameMsP95, f.triangles,
        f.drawCalls);
}

void RenderBench::Register(App& app) {
    app.AddCommand(
        {"bench render",
         "[--frames N] [--warmup N] [--pause S] [--screenshots DIR] [--demo [--cars N] "
         "[--night]]",
         "plays a whole run in a 1280x720 window without vsync (the menu, the garage, the "
         "autopilot's ride, a crash, the revive offer, the results) and prints, for each phase "
         "of N frames (300), fps, frame times, triangles and draw calls",
         [](App& a, const std::vector<std::string>& args) {
             Options options;
             std::string error;
             if (!ParseOptions(args, options, error)) {
                 a.Err() << "lanesplit bench render: " << error << "\n";
                 return App::kUsageError;
             }
             return Run(a, options);
         }});
}

int RenderBench::Run(App& app, const Options& o) {
    if (!o.screenshots.empty()) {
        // With an error_code the call reports instead of throwing, and a folder that is already
        // there is no error.
        std::error_code ec;
        std::filesystem::create_directories(o.screenshots, ec);
        if (ec) {
            app.Err() << "lanesplit bench render: cannot make the folder '" << o.screenshots
                      << "': " << ec.message() << "\n";
            return 1;
        }
    }
    GameWindow game(WindowOptions(o));
    std::string error;
    if (!game.Start(error)) {
        app.Err() << error << "\n";
        return 1;
    }
    int width = 0, height = 0;
    game.Backend().Window().DrawableSize(width, height);
    app.Out() << "renderer " << game.Backend().RendererName() << "\nresolution " << width << "x"
              << height << "\n";
    return o.demo ? MeasureDemo(app, game, o) : MeasureTour(app, game, o);
}

}  // namespace app
