/*
 * Runs the windowed app for a counted five frames with capture and trace switched on, then checks
 * what landed on disk. The options come from the command-line parser, then get in-memory
 * preferences and a scene holding one camera, and are moved into the window. Start has to succeed
 * before Run, and the window is destroyed before the folder and the trace are read back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/GameWindow.h"
#include "engine/backends/sdl_gl/SdlWindow.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"

namespace fs = std::filesystem;

TEST(RunCapture, KeepsEveryKthFrameNamedAsTheTraceNumbersThem) {
    std::string why;
    if (!engine::SdlWindow::DisplayAvailable(why)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Statics::ResetAll();
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("lanesplit-capture-" + std::to_string(::getpid()));
    // A folder left under the same id would add its frames to the listing below.
    fs::remove_all(dir);
    fs::create_directories(dir);  // the frames' own folder is made by the capture
    app::GameWindow::Options o;
    std::string error;
    ASSERT_TRUE(app::GameWindow::ParseOptions(
        {"--capture", (dir / "frames").string(), "--capture-every", "2", "--frames", "5", "--trace",
         (dir / "trace.jsonl").string()},
        o, error))
        << error;
    o.inMemoryPrefs = true;
    o.registerScenes = [](engine::SceneManager& scenes) {
        scenes.Register(0, "camera", [](engine::World& world) {
            world.CreateObject("Camera").AddComponent<engine::Camera>();
        });
    };
    o.runScene = 0;
    std::ostringstream out, err;
    app::App application(out, err);
    {
        app::GameWindow game(std::move(o));
        ASSERT_TRUE(game.Start(error)) << error;  // the window's own frame 0 loads the scene
        EXPECT_EQ(game.Run(application), 0) << err.str();
    }
    // the run's frames 0, 2 and 4 are the world's 1, 3 and 5
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "frames"))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no set order, so they are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame-000001.png", "frame-000003.png",
                                               "frame-000005.png"}));
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(engine::PngFile::Read((dir / "frames/frame-000003.png").string(), w, h, rgba));
    EXPECT_EQ(w, 1280) << "a capture is at the default size, whatever the settings";
    std::ifstream trace(dir / "trace.jsonl");
    std::string first, line, last;
    // The first line is taken off separately; with a single line in the trace, last would stay
    // empty and the check for the end record would fail.
    std::getline(trace, first);
    while (std::getline(trace, line)) last = line;
    EXPECT_NE(first.find("\"name\":\"scene_loaded\""), std::string::npos) << first;
    EXPECT_NE(last.find("\"kind\":\"end\""), std::string::npos) << last;
    fs::remove_all(dir);
}
