/*
 * Starts the real game window on a settings folder of its own and checks that settings pass both
 * ways between file and window. One test changes the window, keeps the change and opens a second
 * window from the file; the other writes a file first and looks for its values in the drawing, the
 * mixer and the ride controls. The mixer and controls are process-wide, so the fixture resets that
 * state before and after each test. Where a first window can't be started, a test is skipped.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/GameWindow.h"
#include "app/SettingsFile.h"
#include "engine/audio/AudioMixer.h"
#include "engine/backends/sdl_gl/SdlGlBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/rider/RideControls.h"

namespace fs = std::filesystem;

namespace {

// The windowed game with the player's settings in a folder of its own, on a scene of a camera
// only, so a start costs a few frames; a window on the display when there is one, else SDL's
// offscreen driver.
class GameWindowSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        // SDL reads this variable when its video system starts, so it has to be set before a
        // window is created.
        if (!engine::SdlWindow::DisplayAvailable(why)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dir = fs::temp_directory_path() / ("lanesplit-window-" + std::to_string(::getpid()));
        // A process id can come round again, so a folder left by an earlier run is cleared. The
        // first test needs to begin with no settings file.
        fs::remove_all(dir);
        engine::Statics::ResetAll();
    }
    void TearDown() override {
        fs::remove_all(dir);
        engine::Statics::ResetAll();
    }
    app::GameWindow::Options Options() const {
        app::GameWindow::Options o;
        o.playerSettings = true;
        o.configDir = dir.string();
        o.inMemoryPrefs = true;
        o.fixedStep = 1.0f / 60;
        o.registerScenes = [](engine::SceneManager& scenes) {
            scenes.Register(0, "camera", [](engine::World& world) {
                world.CreateObject("Camera").AddComponent<engine::Camera>();
            });
        };
        return o;
    }

    fs::path dir;
};

}  // namespace

TEST_F(GameWindowSettings, TheWindowAsThePlayerLeftItIsWhereTheNextStartOpens) {
    {
        // The inner scope destroys the first window before the second one starts, as quitting and
        // starting again would.
        app::GameWindow first(Options());
        std::string error;
        if (!first.Start(error)) GTEST_SKIP() << error;
        EXPECT_FALSE(app::SettingsFile(dir).Exists()) << "nothing to keep before a change";
        first.Backend().Window().SetWindowedGeometry(
            {.x = 40, .y = 30, .width = 960, .height = 540});
        // A window system may carry out a resize a little later and report it through events, so a
        // few frames pass before the geometry is kept.
        for (int i = 0; i < 3; ++i) first.Frame();
        first.KeepWindowChanges();
    }
    app::SettingsFile file(dir);
    ASSERT_TRUE(file.Exists()) << "the change was kept at quit";
    app::GameSettings kept = file.Load();
    EXPECT_EQ(kept.display.width, 960);
    EXPECT_EQ(kept.display.height, 540);

    app::GameWindow second(Options());
    std::string error;
    ASSERT_TRUE(second.Start(error)) << error;
    const engine::SdlWindow::Geometry g = second.Backend().Window().WindowedGeometry();
    EXPECT_EQ(g.width, 960);
    EXPECT_EQ(g.height, 540);
    // Compared with the file and not with 40 and 30, because a window manager may place the window
    // elsewhere.
    EXPECT_EQ(g.x, kept.display.x.value_or(-1));
    EXPECT_EQ(g.y, kept.display.y.value_or(-1));
}

TEST_F(GameWindowSettings, TheFilesDrawingSoundAndControlsApplyAtStart) {
    app::GameSettings written;
    written.display.width = 640;
    written.display.height = 360;
    written.display.resolutionScale = 0.5f;
    written.audio = {.master = 0.3f, .music = 0.2f, .effects = 0.7f};
    written.controls.Bind(size_t(game::RideAction::Left),
                          {engine::InputBinding::OfKey(engine::Key::J)});
    std::string error;
    ASSERT_TRUE(app::SettingsFile(dir).Save(written, error)) << error;

    app::GameWindow game(Options());
    if (!game.Start(error)) GTEST_SKIP() << error;
    // The view size is that of the last frame drawn, so one frame has to run first. At a scale of
    // 0.5 the 640 x 360 window gives a view of 320 x 180.
    game.Frame();
    int w = 0, h = 0, viewW = 0, viewH = 0;
    game.Backend().Window().DrawableSize(w, h);
    game.Backend().LastViewSize(viewW, viewH);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(viewW, w / 2) << "the 3D view is drawn at half the window's pixels";
    EXPECT_EQ(viewH, h / 2);
    EXPECT_FLOAT_EQ(engine::AudioMixer::Master()->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(engine::AudioMixer::Music()->Volume(), 0.2f);
    EXPECT_FLOAT_EQ(engine::AudioMixer::Effects()->Volume(), 0.7f);
    EXPECT_EQ(game::RideControls::Current(), written.controls)
        << "the ride reads the player's keys";
    game.KeepWindowChanges();
    // Compares the whole settings, so a sound level or key binding lost on the way through the
    // file would show here as well.
    EXPECT_EQ(app::SettingsFile(dir).Load(), written) << "an unchanged window writes nothing";
}
