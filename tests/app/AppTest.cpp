/*
 * Checks the command line from the outside in: how App picks a command and hands over the
 * remaining words, how the window and the render benchmark turn words into options, and how the
 * window ends when it cannot start. App writes to string streams, so exit codes and messages are
 * compared without a child process. Several option defaults depend on which other options were
 * given, so combinations are covered as well as single words. The window tests that touch the disk
 * use temporary folders named after the process id and remove them at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/GameWindow.h"
#include "app/RenderBench.h"
#include "engine/storage/DataDirLock.h"
#include "engine/storage/PrefStore.h"

using app::App;

namespace {
// An app with a one-word and a two-word command that record what they were given.
struct Fixture {
    // The streams have to be declared before the app, which is given them when it is built;
    // members are built in this order.
    std::ostringstream out, err;
    App application{out, err};
    std::string ran;
    std::vector<std::string> args;
    Fixture() {
        // Makes a handler per command: the name is copied into it, while this is kept as a
        // pointer, so a Fixture must stay where it was built.
        auto record = [this](std::string name) {
            return [this, name](App&, const std::vector<std::string>& a) {
                ran = name;
                args = a;
                // An unusual code, so the test can see that App::Run passes on the command's own
                // result.
                return 7;
            };
        };
        application.SetDefault({"", "[--fullscreen]", "plays", record("game")});
        application.AddCommand({"bench", "", "all benchmarks", record("bench")});
        application.AddCommand({"bench render", "[--frames N]", "drawing", record("bench render")});
    }
};
}  // namespace

// The words that name the command are taken off before the rest is handed over. bench render
// --frames 5 fits both commands and goes to the longer one with --frames 5; bench sim fits only
// bench, which gets sim as an argument. No words, or an option first, lead to the default command.
TEST(App, DispatchesToTheLongestMatchingCommand) {
    struct Case {
        std::vector<std::string> line;
        std::string ran;
        std::vector<std::string> args;
    } cases[] = {
        {{}, "game", {}},
        {{"--fullscreen"}, "game", {"--fullscreen"}},
        {{"bench", "render", "--frames", "5"}, "bench render", {"--frames", "5"}},
        {{"bench", "sim"}, "bench", {"sim"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        EXPECT_EQ(f.application.Run(c.line), 7);
        EXPECT_EQ(f.ran, c.ran);
        EXPECT_EQ(f.args, c.args);
    }
}

TEST(App, HelpVersionAndUnknownCommands) {
    Fixture f;
    EXPECT_EQ(f.application.Run({"--help"}), 0);
    EXPECT_NE(f.out.str().find("lanesplit bench render [--frames N]"), std::string::npos);
    EXPECT_EQ(f.application.Run({"--version"}), 0);
    EXPECT_NE(f.out.str().find(std::string("lanesplit ") + app::AppVersion()), std::string::npos);
    // A plain word that names no command is an error and not an argument of the default command,
    // which is why nothing may have run by the end of the test.
    EXPECT_EQ(f.application.Run({"fly"}), App::kUsageError);
    EXPECT_NE(f.err.str().find("unknown command 'fly'"), std::string::npos);
    EXPECT_TRUE(f.ran.empty());
}

TEST(GameWindow, OptionsAreReadOrRefusedByName) {
    app::GameWindow::Options o;
    std::string error;
    // --frames is given next to --screenshot here, so 30 stands; with --screenshot alone the count
    // becomes 60, as checked below.
    ASSERT_TRUE(app::GameWindow::ParseOptions(
        {"--fullscreen", "--data-dir", "/tmp/x", "--screenshot", "a.png", "--frames", "30"}, o,
        error));
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_FALSE(o.playerSettings) << "a screenshot is the same picture on every machine";
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.dropUploadedCopies) << "the command line's window is the process's only one";
    EXPECT_FALSE(app::GameWindow::Options().dropUploadedCopies)
        << "a process that opens several windows keeps what each must upload";

    app::GameWindow::Options shot;
    ASSERT_TRUE(app::GameWindow::ParseOptions({"--screenshot", "b.png"}, shot, error));
    EXPECT_EQ(shot.frames, 60);  // a screenshot run ends by itself
    EXPECT_FLOAT_EQ(shot.fixedStep, 1.0f / 60) << "a screenshot is the same moment on any machine";
    app::GameWindow::Options played;
    ASSERT_TRUE(
        app::GameWindow::ParseOptions({"--frames", "30", "--config-dir", "/tmp/c"}, played, error));
    EXPECT_EQ(played.fixedStep, 0.0f) << "a played window keeps the wall clock";
    EXPECT_TRUE(played.playerSettings);
    EXPECT_EQ(played.configDir, "/tmp/c");
    app::GameWindow::Options pressing;
    ASSERT_TRUE(app::GameWindow::ParseOptions(
        {"--frames", "9", "--press", "GarageButton", "--press", "GarageRightButton"}, pressing,
        error));
    EXPECT_EQ(pressing.press, (std::vector<std::string>{"GarageButton", "GarageRightButton"}));
    EXPECT_FALSE(app::GameWindow::ParseOptions({"--press"}, pressing, error));

    app::GameWindow::Options captured;
    ASSERT_TRUE(app::GameWindow::ParseOptions(
        {"--capture", "frames", "--capture-every", "4", "--trace", "t.jsonl", "--autopilot"},
        captured, error));
    EXPECT_EQ(captured.capture.dir, "frames");
    EXPECT_EQ(captured.capture.every, 4);
    EXPECT_EQ(captured.capture.trace, "t.jsonl");
    EXPECT_TRUE(captured.autopilot);
    EXPECT_EQ(captured.frames, 60) << "a capture ends by itself";
    EXPECT_FLOAT_EQ(captured.fixedStep, 1.0f / 60);
    EXPECT_FALSE(captured.playerSettings);

    app::GameWindow::Options night;
    ASSERT_TRUE(
        app::GameWindow::ParseOptions({"--weather", "night", "--record", ""}, night, error));
    // Weather is held as an index: night is 1 and stormy is 2. The part after the plus sets the
    // effect, with fog as 0 and -1 for none named.
    EXPECT_EQ(night.weather, 1);
    EXPECT_EQ(night.weatherEffect, -1) << "drawn";
    EXPECT_EQ(night.mode, -1) << "the menu picks the mode";
    app::GameWindow::Options fog;
    ASSERT_TRUE(app::GameWindow::ParseOptions({"--weather", "stormy+fog"}, fog, error));
    EXPECT_EQ(fog.weather, 2);
    EXPECT_EQ(fog.weatherEffect, 0);

    app::GameWindow::Options career;
    ASSERT_TRUE(app::GameWindow::ParseOptions({"--mode", "career", "--autopilot"}, career, error));
    EXPECT_EQ(career.mode, 1);
    EXPECT_TRUE(career.autopilot);
    EXPECT_LT(career.crashAfter, 0) << "the autopilot never crashes on purpose unless told";
    app::GameWindow::Options crashing;
    // --crash-after stands before --autopilot, so whether the autopilot is there can only be
    // judged once all the words are read.
    ASSERT_TRUE(
        app::GameWindow::ParseOptions({"--crash-after", "42.5", "--autopilot"}, crashing, error));
    EXPECT_FLOAT_EQ(crashing.crashAfter, 42.5f);

    // Each line must be refused with a message containing says. The last row and the one with
    // --record break rules between options, where each word alone is well formed.
    struct Bad {
        std::vector<std::string> args;
        std::string says;
    } bad[] = {{{"--frames", "0"}, "--frames needs a whole number"},
               {{"--frames", "ten"}, "--frames needs a whole number"},
               {{"--capture-every", "0"}, "--capture-every needs a whole number of at least 1"},
               {{"--data-dir"}, "--data-dir needs a value"},
               {{"--windowed"}, "unknown option '--windowed'"},
               {{"--weather", "foggy"}, "--weather takes day, night"},
               {{"--weather", "night+snow"}, "with +rain or +fog"},
               {{"--mode", "race"}, "--mode takes police, career or endless"},
               {{"--weather", "day", "--record", "r.json"}, "do not go together"},
               {{"--autopilot", "--crash-after", "-1"}, "--crash-after needs seconds"},
               {{"--autopilot", "--crash-after", "soon"}, "--crash-after needs seconds"},
               {{"--crash-after", "30"}, "it needs --autopilot"}};
    for (const Bad& b : bad) {
        app::GameWindow::Options x;
        EXPECT_FALSE(app::GameWindow::ParseOptions(b.args, x, error));
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

TEST(GameWindow, ASecondCopyOnOneDataFolderSaysSoAndLeavesTheStoreAlone) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("lanesplit-second-copy-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::PrefStore::Open(dir)->SetInt("numOfCoins", 500);
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string stored = bytes(dir / engine::PrefStore::kFileName);

    std::unique_ptr<engine::DataDirLock> first;  // the copy that is playing
    std::string detail;
    ASSERT_EQ(engine::DataDirLock::Acquire(dir, first, detail), engine::DataDirLock::Outcome::Held);
    std::ostringstream out, err;
    App application(out, err);
    app::GameWindow::Options options;
    options.dataDir = dir.string();
    EXPECT_NE(app::GameWindow(options).Run(application), 0);
    // The lock is held by this very process, so the id in the message is our own. The whole text
    // is compared, so no other error may be printed.
    EXPECT_EQ(
        err.str(),
        app::GameWindow::AlreadyRunningMessage(dir.string(), std::to_string(::getpid())) + "\n");
    EXPECT_EQ(bytes(dir / engine::PrefStore::kFileName), stored);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 2u) << "only the store and the lock file: nothing moved aside";
    first.reset();
    fs::remove_all(dir);
}

// A display that does not answer is no display: the game must not fall back to drawing unseen.
TEST(GameWindow, WithoutADisplayToOpenItSaysSoInOneLine) {
    namespace fs = std::filesystem;
    int free = 900;  // a display number no server on this machine has taken
    // A server may show itself by its socket or by its lock file, so a number counts as free only
    // when both are absent. If X900 exists, 901 is tried.
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(free)) ||
           fs::exists("/tmp/.X" + std::to_string(free) + "-lock"))
        ++free;
    const std::string silent = ":" + std::to_string(free);
    // set tells a variable that was missing from one that was empty, so each can be put back as it
    // was.
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    } saved[] = {
        {"DISPLAY", "", false}, {"WAYLAND_DISPLAY", "", false}, {"SDL_VIDEODRIVER", "", false}};
    // All three go, since SDL could otherwise open a window through Wayland or a driver named in
    // the environment.
    for (Saved& v : saved) {
        const char* now = std::getenv(v.name);
        v.set = now != nullptr;
        // Copied before the variable is removed, as the pointer from getenv may not outlive that.
        v.value = now ? now : "";
        ::unsetenv(v.name);
    }
    const fs::path dir =
        fs::temp_directory_path() / ("lanesplit-no-display-" + std::to_string(::getpid()));
    // The unset case has to come first: the second round sets DISPLAY and nothing in the loop
    // clears it again.
    for (const char* display : {static_cast<const char*>(nullptr), silent.c_str()}) {
        SCOPED_TRACE(display ? display : "DISPLAY unset");
        if (display) ::setenv("DISPLAY", display, 1);
        std::ostringstream out, err;
        App application(out, err);
        app::GameWindow::Options options;
        options.dataDir = dir.string();
        options.frames = 1;  // an unseen window would end after one frame instead of never
        EXPECT_EQ(app::GameWindow(options).Run(application), 1);
        const std::string said = err.str();
        EXPECT_EQ(
            said.rfind("lanesplit: cannot open the game window: no display could be opened (", 0),
            0u)
            << said;
        EXPECT_NE(said.find(". Run it under a virtual display (xvfb-run"), std::string::npos)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        if (display) {
            EXPECT_NE(said.find(std::string("DISPLAY=") + display), std::string::npos) << said;
        }
    }
    // Later tests in this process see the same environment, so it is restored after both rounds.
    for (const Saved& v : saved) {
        if (v.set)
            ::setenv(v.name, v.value.c_str(), 1);
        else
            ::unsetenv(v.name);
    }
    fs::remove_all(dir);
}

TEST(GameWindow, ARecordingThatCannotBeWrittenIsSaidAtTheStart) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("lanesplit-record-" + std::to_string(::getpid()));
    std::ostringstream out, err;
    App application(out, err);
    app::GameWindow::Options options;
    options.dataDir = dir.string();
    options.record = "/nonexistent-folder/run.json";
    EXPECT_EQ(app::GameWindow(options).Run(application), 1);
    // The system's own reason is part of the text, and the whole of err is compared, so this must
    // be the only thing reported.
    EXPECT_EQ(
        err.str(),
        "lanesplit: cannot write the recording to '/nonexistent-folder/run.json': No such file or "
        "directory\n");
    fs::remove_all(dir);
}

TEST(RenderBench, FiguresComeFromTheFrameTimes) {
    // 100 frames: 6 fast ones of 5 ms, 84 of 10 ms and 10 slow ones of 40 ms, so the fastest
    // 5 % and the slowest 5 % are each all of one kind.
    std::vector<double> seconds(6, 0.005);
    seconds.insert(seconds.end(), 84, 0.010);
    seconds.insert(seconds.end(), 10, 0.040);
    const auto f = app::RenderBench::Summarise(seconds, std::vector<size_t>(100, 5000),
                                               std::vector<size_t>(100, 12));
    EXPECT_EQ(f.frames, 100);
    // Sorted by time, places 0 to 5 hold 5 ms, 6 to 89 hold 10 ms and 90 to 99 hold 40 ms. The
    // middle falls on 10 ms, which is 1 / 0.010 = 100 frames a second.
    EXPECT_NEAR(f.fpsMedian, 100.0, 1e-6);
    EXPECT_NEAR(f.frameMsMedian, 10.0, 1e-6);
    EXPECT_NEAR(f.frameMsP95, 40.0, 1e-6);
    // Frame rates run the other way from times: the low 5 % of rates come from the slow frames, 1
    // / 0.040 = 25, and the high end from the fast ones, 1 / 0.005 = 200.
    EXPECT_NEAR(f.fpsP5, 25.0, 1e-6);
    EXPECT_NEAR(f.fpsP95, 200.0, 1e-6);
    EXPECT_EQ(f.triangles, 5000u);
    EXPECT_EQ(f.drawCalls, 12u);
    // No frames give 0 rather than a division by zero.
    EXPECT_EQ(app::RenderBench::Summarise({}, {}, {}).fpsMedian, 0.0);
}

TEST(RenderBench, EachFigureIsALineThatNamesItsPhase) {
    app::RenderBench::Figures f;
    f.frames = 60;
    f.fpsMedian = 123.456;
    f.triangles = 7936;
    const std::string lines = app::RenderBench::Format("crash", f);
    for (const char* line : {"crash frames 60\n", "crash fps_median 123.5\n",
                             "crash triangles 7936\n", "crash draw_calls 0\n"})
        EXPECT_NE(lines.find(line), std::string::npos) << line << " in\n" << lines;
    // One line for each of the eight figures, also for those left at zero such as draw_calls.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 8);
}

TEST(RenderBench, OptionsAreReadOrRefusedByName) {
    app::RenderBench::Options o;
    std::string error;
    ASSERT_TRUE(app::RenderBench::ParseOptions(
        {"--frames", "50", "--warmup", "0", "--pause", "2.5", "--screenshots", "/tmp/p"}, o, error))
        << error;
    EXPECT_EQ(o.frames, 50);
    EXPECT_EQ(o.warmup, 0);
    EXPECT_DOUBLE_EQ(o.pause, 2.5);
    EXPECT_EQ(o.screenshots, "/tmp/p");
    EXPECT_FALSE(o.demo);

    // The smallest value differs by option: 0 is refused for --frames but taken for --warmup
    // above. Names must match in full, so the window's --screenshot is unknown here although
    // --screenshots exists.
    struct Bad {
        std::vector<std::string> args;
        std::string says;
    } bad[] = {{{"--frames", "0"}, "--frames needs a whole number of at least 1"},
               {{"--warmup", "-1"}, "--warmup needs a whole number of at least 0"},
               {{"--pause", "-1"}, "--pause needs seconds from 0 to 60"},
               {{"--pause", "soon"}, "--pause needs seconds"},
               {{"--screenshots"}, "--screenshots needs a value"},
               {{"--screenshot", "a.png"}, "unknown option '--screenshot'"}};
    for (const Bad& b : bad) {
        app::RenderBench::Options x;
        EXPECT_FALSE(app::RenderBench::ParseOptions(b.args, x, error)) << b.args[0];
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}
