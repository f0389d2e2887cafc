#pragma once
// The game in a window: the world with every subsystem (physics, input, interface input, sound,
// drawing), the preference store in the data directory, the game's scenes, and the frame loop
// timed by the wall clock. The default command of `lanesplit`, and the base of `bench render`.

#include "app/App.h"
#include "game/autopilot/Autopilot.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/FramePacer.h"
#include "app/GameSettings.h"
#include "app/RunCapture.h"
#include "engine/backends/sdl_gl/SdlWindow.h"

namespace engine {
class AudioSystem;
class DataDirLock;
class InputSystem;
class PhysicsWorld;
class PrefStore;
class TweenSystem;
class SceneManager;
class Services;
class SdlGlBackend;
class SdlScreenService;
class UiInputSystem;
class UiFocusSystem;
class World;
}  // namespace engine

namespace app {

class RunRecorder;

class GameWindow {
public:
    struct Options {
        /// The run's window, drawing and sound. With `playerSettings` they come from the
        /// player's settings file instead.
        GameSettings settings;
        /// Reads `settings` from the player's settings file at start, and keeps the window's
        /// size, place and fullscreen there at quit when the player changed them. Off for
        /// screenshots and benchmarks, whose pictures and figures must not depend on the machine.
        bool playerSettings = false;
        std::string configDir;    ///< the settings file's folder; empty: the default one
        bool fullscreen = false;  ///< fullscreen for this run, whatever the settings say
        std::string dataDir;     ///< empty: the default data directory
        std::string screenshot;  ///< PNG written after the last frame when set
        /// Frames and trace of a run for pictures and checks (see RunCapture); a
        /// capture, like a screenshot, steps the clocks by 1/60 s a frame.
        RunCapture::Settings capture;
        std::string record;      ///< the run written here, frame by frame, as a replayable scenario
        int weather = -1;        ///< a weather to show instead of a drawn one; -1 draws
        int view = -1;           ///< a game::CameraView to start in instead of the kept one
        int weatherEffect = -1;  ///< its effect: 1 rain, 0 fog; -1 draws
        /// A mode (a game::ModeEnum value) to ride at once: the run starts in the gameplay
        /// scene with that mode stored, past the splash and the menu. -1: as the menu says.
        int mode = -1;
        bool autopilot = false;  ///< the autopilot rides instead of the player
        /// s of riding after which the autopilot rides into a crash on purpose (the car ahead
        /// in its lane, else the road's edge); below 0: never. Only with `autopilot`.
        float crashAfter = -1;
        /// Buttons (by object name) a run of a set number of frames presses in this order, each
        /// once it is on screen and takes clicks, instead of the menu's start buttons: a way to
        /// photograph a panel.
        std::vector<std::string> press;
        /// Frames to draw before quitting, counted from the first frame of `runScene` on (the
        /// splash and loading frames before it do not count); -1: until the window closes.
        int frames = -1;
        /// The scene whose first frame starts the count of `frames`; a scene that is not
        /// registered starts it at once.
        int runScene = 2;  // the gameplay scene
        /// > 0: every frame advances the clocks by this many seconds whatever the wall clock
        /// says, so a frame count is the same moment of the game on every machine. --screenshot
        /// sets 1/60.
        float fixedStep = 0;
        /// Registers the scenes; the first scene by build index starts unless `firstScene` says.
        std::function<void(engine::SceneManager&)> registerScenes;
        int firstScene = -1;
        /// Keeps preferences in memory only (benchmarks leave the player's save alone); the
        /// analytics store then stays in memory too.
        bool inMemoryPrefs = false;
        /// Prints "first frame drawn" on standard output once the first frame is on screen,
        /// for start-up benchmarks that time a start from outside.
        bool reportFirstFrame = false;
        /// A JSON file of outside-service settings laid over resources/services.json.
        std::string services;
        /// A run of a set number of frames has no player: it accepts the privacy panel and the
        /// consent flow as a player would, and its network is fixed online unless `services`
        /// says otherwise. Set to leave the panels up for the picture.
        bool askPrivacy = false;
        /// A run of a set number of frames answers a revive offer by watching the video.
        bool watchVideo = false;
        /// Meshes and clips give up their arrays once the GPU and OpenAL hold copies, so they
        /// are held once. Only for the one window of a process: the clips and many meshes are
        /// made once per process, and a second window could not upload them again. The
        /// command line's window sets it.
        bool dropUploadedCopies = false;
    };

    /// Reads --fullscreen, --data-dir DIR, --config-dir DIR, --record FILE, --weather NAME,
    /// --mode NAME, --view NAME, --autopilot, --crash-after SECONDS, --services FILE, --screenshot FILE, --frames N,
    /// --count-from SCENE, --ask-privacy, --press BUTTON, --capture DIR, --capture-every K,
    /// --trace FILE; the player's settings count unless it is a screenshot or a capture. False,
    /// with `error` naming the option, on anything else.
    static bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
    /// The line printed when no window can be opened.
    static std::string NoDisplayMessage(const std::string& why);
    /// The line printed when another copy holds the data folder; `holder` is its process id.
    static std::string AlreadyRunningMessage(const std::string& dataDir, const std::string& holder);
    /// Makes this the default command of `app`.
    static void Register(App& app);

    explicit GameWindow(Options options);
    ~GameWindow();

    /// Locks the data folder, opens the window and the world and loads the first scene. False,
    /// with `error`, when another copy of the game runs on the data folder, the recording cannot
    /// be written or the window cannot be opened.
    bool Start(std::string& error);
    /// One frame: events, then the world's frame (which draws). False once the window closed.
    bool Frame();
    /// Start, frames until done, screenshot, the window's changes kept; the exit status.
    int Run(App& app);
    /// With `playerSettings`, writes the window's size, place and fullscreen to the settings
    /// file when they differ from the start's (Run does at its end).
    void KeepWindowChanges();
    /// The settings the run started with, as read.
    const GameSettings& Settings() const { return options.settings; }
    /// Whether the run whose frames `frames` counts is on screen: `runScene` is active.
    bool RunIsShowing() const;
    /// For a run nobody plays (a counted run, a benchmark): accepts a privacy step that shows
    /// (unless `askPrivacy`), closes a full-screen ad once it may be closed (a rewarded one
    /// after it has been watched) and presses start on the menu's panels, so the ride begins.
    void AnswerForThePlayer();

    engine::World& GetWorld() { return *world; }
    engine::SdlGlBackend& Backend() { return *backend; }
    engine::InputSystem& GetInput() { return *input; }
    /// Wall-clock length of the last frame, s.
    double LastFrameSeconds() const { return lastFrameSeconds; }

private:
    bool LockDataDir(std::string& error);
    bool OpenRecording(std::string& error);
    /// Makes the services, the preference store, the physics world and the sound while the
    /// window opens; `services` stays empty, with `besideError` saying why, when they fail.
    void MakeBesideWindow();
    bool CreateServices(std::string& error);
    /// Hands the world its subsystems, made beside the window or here.
    void AddSubsystems();
    void ApplySettings();
    void LoadFirstScene();
    void RideAutopilot();
    /// Unattended: presses accept on a privacy panel or consent flow that is showing.
    void AnswerPrivacy();
    /// Unattended: presses the close button of a full-screen ad that offers it.
    void CloseFinishedAd();
    /// Unattended, with `watchVideo`: presses "WATCH A VIDEO" on a revive offer, once per offer.
    void WatchOfferedVideo();
    /// Unattended, counting from the gameplay scene: presses start on the menu's panels, each
    /// button once while its panel shows, so the run begins in the mode the menu picks.
    void PressMenuStart();
    /// Presses the next button of `options.press` when it can take the click.
    void PressNext();

    Options options;
    std::unique_ptr<engine::DataDirLock> dataLock;  // released last, after the stores are closed
    std::unique_ptr<engine::SdlGlBackend> backend;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::UiInputSystem> uiInput;
    std::unique_ptr<engine::UiFocusSystem> uiFocus;
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<engine::PrefStore> prefs;
    std::unique_ptr<engine::Services> services;
    std::unique_ptr<engine::TweenSystem> tweens;
    std::unique_ptr<engine::SdlScreenService> screen;
    std::thread besideWindow;  // runs MakeBesideWindow; joined once the window is open
    std::string besideError;
    std::ofstream recordFile;
    std::unique_ptr<RunRecorder> recorder;
    std::unique_ptr<game::Autopilot> autopilot;
    game::AutopilotKeys autopilotHeld;
    int menuStartsPressed = 0;  // how many of the menu's start buttons were pressed
    size_t pressed = 0;         // how many of options.press were pressed
    bool videoAsked = false;    // the revive offer showing has had its video asked for
    std::unique_ptr<RunCapture> capture;
    std::chrono::steady_clock::time_point lastFrame;
    FramePacer pacer;
    engine::SdlWindow::Geometry startGeometry;
    bool startFullscreen = false;
    double lastFrameSeconds = 0;
    bool started = false;
    // the 3D shaders are built on the second frame of a scene and everything in view is uploaded
    // by the third; a few more cover the music's and the countdown's first plays
    static constexpr int kTrimAfterUploadFrames = 10;
    int trimInFrames = 0;  // frames until the heap is trimmed; 0: none due
};

}  // namespace app
