#include "app/RenderBench.h"

#include "app/GameWindow.h"
#include "app/ScenarioControls.h"
#include "bench/demo/DemoScene.h"
#include "content/Scenes.h"
#include "content/scenes/GameplayScene.h"
#include "engine/input/InputSystem.h"
#include "engine/backends/sdl_gl/SdlGlBackend.h"
#include "engine/core/World.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "game/autopilot/Autopilot.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_TrafficPooling.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <ostream>

namespace app {
namespace {

template <typename T>
T Percentile(std::vector<T> values, double fraction) {
    std::sort(values.begin(), values.end());
    const size_t i = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

bool ParseCount(const std::string& option, const std::string& text, int minimum, int& out,
                std::string& error) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size() || out < minimum) {
        error = option + " needs a whole number of at least " + std::to_string(minimum) + ", not '" + text + "'";
        return false;
    }
    return true;
}

}  // namespace

bool RenderBench::ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--night" || a == "--demo") {
            (a == "--night" ? o.night : o.demo) = true;
            continue;
        }
        if (a == "--screenshot") {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            o.screenshot = args[++i];
            continue;
        }
        int* target = a == "--frames" ? &o.frames : a == "--warmup" ? &o.warmup : a == "--cars" ? &o.cars : nullptr;
        if (!target) {
            error = "unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        if (!ParseCount(a, args[++i], a == "--frames" ? 1 : 0, *target, error)) return false;
    }
    return true;
}

RenderBench::Figures RenderBench::Summarise(std::vector<double> frameSeconds,
                                            std::vector<size_t> triangles,
                                            std::vector<size_t> drawCalls) {
    Figures f;
    if (frameSeconds.empty()) return f;
    f.frameMsMedian = Percentile(frameSeconds, 0.5) * 1000.0;
    f.frameMsP95 = Percentile(frameSeconds, 0.95) * 1000.0;
    f.fpsMedian = f.frameMsMedian > 0 ? 1000.0 / f.frameMsMedian : 0;
    f.fpsP5 = f.frameMsP95 > 0 ? 1000.0 / f.frameMsP95 : 0;
    if (!triangles.empty()) f.triangles = Percentile(triangles, 0.5);
    if (!drawCalls.empty()) f.drawCalls = Percentile(drawCalls, 0.5);
    return f;
}

void RenderBench::Register(App& app) {
    app.AddCommand({"bench render", "[--frames N] [--warmup N] [--screenshot FILE] [--demo [--cars N] [--night]]",
                    "the autopilot rides N frames (600) of the gameplay scene through traffic in a 1280x720 window "
                    "without vsync and prints fps, frame times, triangles and draw calls",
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

namespace {

void Ride(GameWindow& game, game::Autopilot& autopilot, game::AutopilotKeys& held) {
    const auto* bike = game.GetWorld().FindObjectOfType<game::BikeController>();
    if (!bike) return;
    HoldAutopilotKeys(game.GetInput(), autopilot.Decide(*bike, game::Krel_TrafficPooling::Instance()),
                      held);
}

}  // namespace

int RenderBench::Run(App& app, const Options& o) {
    GameWindow::Options w;
    w.settings.display.vsync = false;
    w.inMemoryPrefs = true;
    if (o.demo) {
        w.registerScenes = [&o](engine::SceneManager& scenes) {
            bench::DemoScene::Settings s;
            s.cars = o.cars;
            s.night = o.night;
            scenes.Register(0, "bench", [s](engine::World& world) { bench::DemoScene::Build(world, s); });
        };
    } else {
        // The game starts as a player sees it (splash, privacy step, loading screen, menu) and is
        // measured once the ride has begun.
        w.registerScenes = content::RegisterScenes;
    }
    GameWindow game(std::move(w));
    std::string error;
    if (!game.Start(error)) {
        app.Err() << error << "\n";
        return 1;
    }
    for (int frame = 0; !o.demo && frame < 6000; ++frame) {
        if (game.GetWorld().Scenes().ActiveSceneIndex() == content::GameplayScene::buildIndex) break;
        game.AnswerForThePlayer();
        if (!game.Frame()) break;
    }
    game::Autopilot autopilot;  // rides through traffic as a player would, so the view is the ride
    game::AutopilotKeys held;
    std::vector<double> seconds;
    std::vector<size_t> triangles, drawCalls;
    seconds.reserve(o.frames);
    for (int frame = 0; frame < o.warmup + o.frames; ++frame) {
        if (!o.screenshot.empty() && frame == o.warmup + o.frames - 1)
            game.Backend().RequestScreenshot(o.screenshot);
        if (!o.demo) Ride(game, autopilot, held);
        if (!game.Frame()) break;
        if (frame < o.warmup) continue;
        seconds.push_back(game.LastFrameSeconds());
        const engine::RenderStats s = game.Backend().LastFrame();
        triangles.push_back(s.triangles);
        drawCalls.push_back(s.drawCalls + static_cast<size_t>(game.Backend().UiDrawCalls()));
    }
    if (seconds.empty()) {
        app.Err() << "lanesplit bench render: the window closed before any frame was measured\n";
        return 1;
    }
    const Figures f = Summarise(seconds, triangles, drawCalls);
    app.Out() << fmt::format(
        "scene {}\nrenderer {}\nresolution 1280x720\nframes {}\nfps_median {:.1f}\nfps_p5 {:.1f}\n"
        "frame_ms_median {:.2f}\nframe_ms_p95 {:.2f}\ntriangles {}\ndraw_calls {}\n",
        o.demo ? "demo" : "gameplay", game.Backend().RendererName(), seconds.size(), f.fpsMedian, f.fpsP5, f.frameMsMedian,
        f.frameMsP95, f.triangles, f.drawCalls);
    app.Out().flush();  // the figures stand even if tearing the game down goes wrong
    return 0;
}

}  // namespace app
