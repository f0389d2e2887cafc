#include "app/GameWindow.h"

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <thread>

#include "app/RunRecorder.h"
#include "app/ScenarioControls.h"
#include "app/SettingsFile.h"
#include "content/AssetCheck.h"
#include "content/Scenes.h"
#include "content/audio/GameClips.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/SceneOptions.h"
#include "content/scenes/SurvivingServices.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/openal/OpenAlBackend.h"
#include "engine/backends/sdl_gl/GlProgramCache.h"
#include "engine/backends/sdl_gl/SdlGlBackend.h"
#include "engine/backends/sdl_gl/SdlScreenService.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Services.h"
#include "engine/storage/DataDirLock.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFocusSystem.h"
#include "engine/ui/UiInputSystem.h"
#include "game/core/PrefsManager.h"
#include "game/rider/BikeController.h"
#include "game/rider/RideControls.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace app {
namespace {

constexpr const char* kControllerDb = "gamecontrollerdb.txt";

}  // namespace

bool GameWindow::ParseOptions(const std::vector<std::string>& args, Options& o,
                              std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // a number of at least `least`: a whole one for an int, seconds for a float
        auto number = [&](auto& out, auto least, const char* needs) {
            if (!value(v)) return false;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
            if (ec == std::errc() && end == v.data() + v.size() && out >= least) return true;
            error = a + " needs " + needs + ", not '" + v + "'";
            return false;
        };
        auto whole = [&](int& out) { return number(out, 1, "a whole number of at least 1"); };
        if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--config-dir") {
            if (!value(o.configDir)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--services") {
            if (!value(o.services)) return false;
        } else if (a == "--ask-privacy") {
            o.askPrivacy = true;
        } else if (a == "--watch-video") {
            o.watchVideo = true;
        } else if (a == "--count-from") {
            if (!value(v)) return false;
            static constexpr const char* kScenes[] = {"splash", "menu", "gameplay"};
            o.runScene = -1;
            for (int index = 0; index < 3; ++index)
                if (v == kScenes[index]) o.runScene = index;
            if (o.runScene < 0) {
                error = "--count-from takes splash, menu or gameplay, not '" + v + "'";
                return false;
            }
        } else if (a == "--weather") {
            if (!value(v)) return false;
            static constexpr const char* kWeathers[] = {"day", "night", "stormy", "evening",
                                                        "cloudy"};
            // night, stormy and cloudy runs may name their effect: stormy+fog, night+rain
            const size_t plus = v.find('+');
            const std::string effect = plus == std::string::npos ? "" : v.substr(plus + 1);
            const std::string name = v.substr(0, plus);
            o.weather = -1;
            for (int w = 0; w < 5; ++w)
                if (name == kWeathers[w]) o.weather = w;
            o.weatherEffect = effect == "rain" ? 1 : effect == "fog" ? 0 : -1;
            if (o.weather < 0 || (!effect.empty() && o.weatherEffect < 0)) {
                error =
                    "--weather takes day, night, stormy, evening or cloudy, with +rain or "
                    "+fog after a wet one, not '" +
                    v + "'";
                return false;
            }
        } else if (a == "--view") {
            if (!value(v)) return false;
            static constexpr const char* kViews[] = {"chase", "seat", "closeup"};
            o.view = -1;
            for (int view = 0; view < 3; ++view)
                if (v == kViews[view]) o.view = view;
            if (o.view < 0) {
                error = "--view takes chase, seat or closeup, not '" + v + "'";
                return false;
            }
        } else if (a == "--mode") {
            if (!value(v)) return false;
            static constexpr const char* kModes[] = {"police", "career", "endless"};
            o.mode = -1;
            for (int m = 0; m < 3; ++m)
                if (v == kModes[m]) o.mode = m;
            if (o.mode < 0) {
                error = "--mode takes police, career or endless, not '" + v + "'";
                return false;
            }
        } else if (a == "--report-first-frame") {
            o.reportFirstFrame = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--crash-after") {
            if (!number(o.crashAfter, 0.0f, "seconds, 0 or more")) return false;
        } else if (a == "--press") {
            if (!value(v)) return false;
            o.press.push_back(v);
        } else if (a == "--frames") {
            if (!whole(o.frames)) return false;
        } else if (a == "--capture") {
            if (!value(o.capture.dir)) return false;
        } else if (a == "--capture-every") {
            if (!whole(o.capture.every)) return false;
        } else if (a == "--trace") {
            if (!value(o.capture.trace)) return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (!o.record.empty() && o.weather >= 0) {
        error = "--record and --weather do not go together: a scenario has no forced weather";
        return false;
    }
    if (o.crashAfter >= 0 && !o.autopilot) {
        error = "--crash-after tells the autopilot when to crash; it needs --autopilot";
        return false;
    }
    const bool pictures = !o.screenshot.empty() || !o.capture.dir.empty();
    if (pictures) {
        if (o.frames < 0) o.frames = 60;
        o.fixedStep = 1.0f / 60;
    }
    // a picture is the same on every machine, whatever its player chose there
    o.playerSettings = !pictures;
    o.dropUploadedCopies = true;  // the process's one window
    return true;
}

std::string GameWindow::NoDisplayMessage(const std::string& why) {
    return "lanesplit: cannot open the game window: " + why +
           ". Run it under a virtual display (xvfb-run -a -s \"-screen 0 1280x720x24\" lanesplit) "
           "or use the headless commands (lanesplit sim SCENARIO.json, lanesplit bench sim).";
}

void GameWindow::Register(App& app) {
    app.SetDefault(
        {"",
         "[--fullscreen] [--data-dir DIR] [--config-dir DIR] [--record FILE] [--weather NAME] "
         "[--mode NAME] [--view NAME] [--autopilot [--crash-after SECONDS]] [--services FILE] "
         "[--screenshot FILE] "
         "[--capture DIR [--capture-every K]] [--trace FILE] [--frames N [--count-from SCENE] "
         "[--ask-privacy] [--watch-video] [--press BUTTON]...] [--report-first-frame]",
         "plays the game in a window (F11: fullscreen) with the settings of "
         "--config-dir (see `lanesplit settings`); --weather day|night|stormy|evening|cloudy "
         "shows that weather (stormy+fog, night+rain: with that effect); --view "
         "chase|seat|closeup starts the ride in that view (C changes it between chase and "
         "seat); --mode police|career|endless starts a run of that mode at once, past the "
         "splash and the menu; --autopilot rides for you, and with --crash-after SECONDS rides "
         "into the car ahead (or off the road's edge) that many seconds into the ride and "
         "whenever it is back on the road after; --record writes the run as "
         "a scenario that `lanesplit sim` replays; --frames N quits after N frames of the run "
         "(counted once loading is over); with --screenshot (N is 60 by default) "
         "every frame is 1/60 s of the run whatever the machine's speed, the settings "
         "are the defaults, and the last frame is written as a PNG; --capture writes every "
         "K-th frame of the run so (DIR/frame-NNNNNN.png, by the trace's frame numbers); "
         "--trace writes the run's events as `lanesplit sim` does; --count-from "
         "splash|menu|gameplay counts the frames from that scene on; --press BUTTON (again for "
         "more) presses those buttons by object name, in order, instead of the menu's start "
         "buttons; a run of N frames accepts the privacy step by itself unless --ask-privacy, "
         "closes each ad once it may (a rewarded one once watched), answers a revive offer by "
         "watching the video with --watch-video, and rides online unless its --services file "
         "(laid over resources/services.json) says otherwise; --report-first-frame prints "
         "\"first frame drawn\" once the first frame is on screen",
         [](App& a, const std::vector<std::string>& args) {
             Options options;
             std::string error;
             if (!ParseOptions(args, options, error)) {
                 a.Err() << "lanesplit: " << error << "; see lanesplit --help\n";
                 return App::kUsageError;
             }
             return GameWindow(std::move(options)).Run(a);
         }});
}

GameWindow::GameWindow(Options o) : options(std::move(o)) {
    if (!options.registerScenes) options.registerScenes = content::RegisterScenes;
}

GameWindow::~GameWindow() {
    // The capture stops listening first; then the scene goes (its components still reach the
    // subsystems), then the store is flushed and closed.
    capture.reset();
    engine::SceneManager::SceneLoaded().Remove(this);
    world.reset();
    if (prefs) {
        engine::Prefs::Flush();
        engine::Prefs::SetStore(nullptr);
        prefs.reset();
    }
    if (services) {
        engine::Services::SetCurrent(nullptr);
        services.reset();
    }
}

std::string GameWindow::AlreadyRunningMessage(const std::string& dataDir,
                                              const std::string& holder) {
    return "lanesplit: the game is already running on the data folder " + dataDir +
           (holder.empty() ? "" : " (process " + holder + ")") +
           "; close that copy first, or start this one with another --data-dir.";
}

// Taken before the stores are opened: a second copy must not read, move or write the stores the
// first one is playing from.
bool GameWindow::LockDataDir(std::string& error) {
    const std::filesystem::path dir = options.dataDir.empty()
                                          ? engine::PrefStore::DefaultDataDir()
                                          : std::filesystem::path(options.dataDir);
    std::string detail;
    switch (engine::DataDirLock::Acquire(dir, dataLock, detail)) {
        case engine::DataDirLock::Outcome::Held:
            return true;
        case engine::DataDirLock::Outcome::HeldElsewhere:
            error = AlreadyRunningMessage(dir.string(), detail);
            return false;
        case engine::DataDirLock::Outcome::Unavailable:
            // Nothing can write a folder the lock file cannot be made in; the store reads it.
            engine::Log::Info("storage", "The data folder {} cannot be locked ({}).", dir.string(),
                              detail);
            return true;
    }
    return true;
}

// Opened before anything else starts, so that a path that cannot be written is said at once
// rather than after a whole run was played for nothing.
bool GameWindow::OpenRecording(std::string& error) {
    if (recordFile.is_open()) return true;
    recordFile.open(options.record, std::ios::binary | std::ios::trunc);
    if (recordFile) return true;
    error = "lanesplit: cannot write the recording to '" + options.record +
            "': " + std::strerror(errno);
    return false;
}

bool GameWindow::Start(std::string& error) {
    if (started) return true;
    // Blocks from 128 KiB up (clip samples, mesh arrays, the music's mixing buffers) get pages of
    // their own, given back the moment they are freed. Left to itself glibc raises this bound to
    // the largest block freed so far and carves the next ones from its heaps, whose holes stay
    // resident: some 6 MB once the first scenes are up. A steady frame allocates nothing, so
    // the system calls fall on loading alone.
    constexpr int kOwnPagesFrom = 128 * 1024;  // bytes
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
    if (std::string damaged = content::AssetCheck::FirstError(); !damaged.empty()) {
        error = "lanesplit: cannot start, a data asset is damaged: " + damaged;
        return false;
    }
    if (!options.inMemoryPrefs && !dataLock && !LockDataDir(error)) return false;
    if (!options.record.empty() && !OpenRecording(error)) return false;
    // Made while the window opens, so that the first scene does not wait for its sounds. A run's
    // soundtracks wait for the first frame unless the run comes first: on a machine of two cores
    // they would take the time the window and its first frame need.
    const bool rideFirst =
        options.mode >= 0 || options.firstScene == content::GameplayScene::buildIndex;
    content::GameClips::MakeInBackground(rideFirst ? content::GameClip::Count
                                                   : content::GameClip::GameplayThemeA);
    std::string why;
    if (!engine::SdlWindow::DisplayAvailable(why)) {
        error = NoDisplayMessage(why);
        return false;
    }
    if (options.playerSettings) options.settings = SettingsFile(options.configDir).Load();
    const DisplaySettings& display = options.settings.display;
    backend = std::make_unique<engine::SdlGlBackend>();
    // nothing in the window reads a mesh back once the GPU holds it
    backend->SetReleaseUploadedMeshes(options.dropUploadedCopies);
    engine::SdlWindow::Settings ws;
    ws.width = display.width;
    ws.height = display.height;
    ws.x = display.x;
    ws.y = display.y;
    ws.fullscreen = display.fullscreen || options.fullscreen;
    ws.vsync = display.vsync;
    // SDL's own mappings, then a database shipped with the resources, then the player's own
    ws.controllerMappings = {engine::Resources::Directory() / kControllerDb,
                             SettingsFile(options.configDir).Path().parent_path() / kControllerDb};
    // The stores, the sound device and the physics world need no window: they are made while
    // the window and its context open, which is most of a start's wait.
    ws.videoStarted = [this] { besideWindow = std::thread([this] { MakeBesideWindow(); }); };
    const bool opened = backend->Open(ws, error);
    if (besideWindow.joinable()) besideWindow.join();
    if (!opened) {
        error = backend->Window().NoDisplay() ? NoDisplayMessage(error)
                                              : "lanesplit: cannot open the game window: " + error;
        return false;
    }
    startGeometry = backend->Window().WindowedGeometry();
    startFullscreen = backend->Window().Fullscreen();
    world = std::make_unique<engine::World>();
    content::SceneOptions::weather = options.weather;
    content::SceneOptions::view = options.view;
    content::SceneOptions::weatherEffect = options.weatherEffect;
    if (!services) {
        error = besideError;
        return false;
    }
    engine::Services::SetCurrent(services.get());
    AddSubsystems();
    if (options.mode >= 0) {
        game::PrefsManager::currentMode(options.mode);
        options.firstScene = content::GameplayScene::buildIndex;
    }
    if (options.autopilot) {
        autopilot = std::make_unique<game::Autopilot>();
        autopilot->crashAfter = options.crashAfter;
    }
    ApplySettings();
    if (recordFile.is_open()) {
        // the process starts with the generator's default seed, as a harness with seed 1 does
        recorder = std::make_unique<RunRecorder>(recordFile, 1, -1);
        recorder->CapturePrefs();
    }
    // the splash scene makes the services that outlive it; a start past it makes them here
    if (options.firstScene > 0) content::SurvivingServices::Build(*world);
    const RunCapture::Settings& c = options.capture;
    if (!c.dir.empty() || !c.trace.empty()) {
        capture = std::make_unique<RunCapture>(c, *world);  // listens before the scene loads
        if (!capture->Error().empty()) {
            error = "lanesplit: " + capture->Error();
            return false;
        }
    }
    // A scene change frees the leaving scene all at once, and the sounds' worker leaves its own
    // heap behind: the free pages go back to the system instead of staying resident. The new
    // scene's first frames then hand its meshes and sounds to the GPU and OpenAL, which frees
    // their arrays: those pages go back too, a few frames on.
    engine::SceneManager::SceneLoaded().Add(this, [this](int) {
        malloc_trim(0);
        trimInFrames = kTrimAfterUploadFrames;
    });
    LoadFirstScene();
    if (recorder) recorder->SetStartScene(world->Scenes().ActiveSceneIndex());
    lastFrame = std::chrono::steady_clock::now();
    started = true;
    return true;
}

// On a thread of its own: nothing here may touch the world, the window or process-wide state.
void GameWindow::MakeBesideWindow() {
    if (!CreateServices(besideError)) return;
    physics = std::make_unique<engine::PhysicsWorld>();
    prefs = options.inMemoryPrefs ? engine::PrefStore::InMemory()
                                  : engine::PrefStore::Open(options.dataDir);
    auto output = std::make_unique<engine::OpenAlBackend>();
    output->SetReleaseUploadedClips(options.dropUploadedCopies);
    audio = std::make_unique<engine::AudioSystem>(std::move(output));
}

bool GameWindow::CreateServices(std::string& error) {
    std::string overlay;
    if (!options.services.empty()) {
        std::ifstream file(options.services, std::ios::binary);
        if (!file) {
            error = "lanesplit: cannot read the services file '" + options.services + "'";
            return false;
        }
        overlay.assign(std::istreambuf_iterator<char>(file), {});
    }
    const bool unattended = options.frames >= 0;
    std::string why;
    auto settings = engine::ServiceSettings::Load(
        {{"an unattended run", unattended ? R"({"network": "online"})" : ""},
         {options.services, overlay}},
        why);
    if (!settings) {
        error = "lanesplit: " + why;
        return false;
    }
    const std::filesystem::path dataDir = options.dataDir.empty()
                                              ? engine::PrefStore::DefaultDataDir()
                                              : std::filesystem::path(options.dataDir);
    services = std::make_unique<engine::Services>(
        *settings, options.inMemoryPrefs ? engine::AnalyticsStore::InMemory()
                                         : engine::AnalyticsStore::Open(dataDir));
    return true;
}

void GameWindow::AnswerForThePlayer() {
    if (!options.askPrivacy) AnswerPrivacy();
    CloseFinishedAd();
    if (options.watchVideo) WatchOfferedVideo();
    if (options.press.empty())
        PressMenuStart();
    else
        PressNext();
}

void GameWindow::PressNext() {
    if (pressed >= options.press.size()) return;
    engine::SceneObject* object = world->Find(options.press[pressed]);
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (button && button->IsInteractable() && button->Click()) ++pressed;
}

// The revive offers' "WATCH A VIDEO", once for each offer that shows.
void GameWindow::WatchOfferedVideo() {
    engine::SceneObject* object = world->Find("getNowButton");
    const bool showing = object && object->ActiveInHierarchy();
    engine::Button* button = showing ? object->GetComponent<engine::Button>() : nullptr;
    if (button && !videoAsked && button->IsInteractable()) videoAsked = button->Click();
    if (!showing) videoAsked = false;
}

// As a player would: an interstitial once its close button comes, a rewarded ad once watched.
void GameWindow::CloseFinishedAd() {
    engine::SceneObject* object = world->Find("AdCloseButton");
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (button && button->IsInteractable()) button->Click();
}

void GameWindow::AnswerPrivacy() {
    for (const char* name : {"PolicyAcceptButton", "ConsentAcceptButton"}) {
        engine::SceneObject* object = world->Find(name);
        engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (button && button->IsInteractable()) button->Click();
    }
}

void GameWindow::PressMenuStart() {
    static constexpr const char* kStarts[] = {"StartButton", "ModeStartButton"};
    if (menuStartsPressed >= 2 || options.runScene != content::GameplayScene::buildIndex) return;
    engine::SceneObject* object = world->Find(kStarts[menuStartsPressed]);
    if (!object || !object->ActiveInHierarchy()) return;
    engine::Button* button = object->GetComponent<engine::Button>();
    if (button && button->IsInteractable() && button->Click()) ++menuStartsPressed;
}

// In the order the frame drives them, as the headless harness makes them; drawing comes last.
void GameWindow::AddSubsystems() {
    world->AddSubsystem(*physics);
    input = std::make_unique<engine::InputSystem>();
    world->AddSubsystem(*input);
    uiInput = std::make_unique<engine::UiInputSystem>();
    world->AddSubsystem(*uiInput);
    uiFocus = std::make_unique<engine::UiFocusSystem>();
    world->AddSubsystem(*uiFocus);
    engine::Prefs::SetStore(prefs.get());
    tweens = std::make_unique<engine::TweenSystem>();
    world->AddSubsystem(*tweens);
    world->AddSubsystem(*audio);
    screen = std::make_unique<engine::SdlScreenService>();  // the window is open by now
    world->AddSubsystem(*screen);
    world->AddSubsystem(*backend);
}

void GameWindow::ApplySettings() {
    const GameSettings& s = options.settings;
    backend->SetResolutionScale(s.display.resolutionScale);
    pacer = FramePacer(s.display.frameRateCap);
    engine::AudioMixer::Master()->SetVolume(s.audio.master);
    engine::AudioMixer::Music()->SetVolume(s.audio.music);
    engine::AudioMixer::Effects()->SetVolume(s.audio.effects);
    game::RideControls::Current() = s.controls;
}

void GameWindow::KeepWindowChanges() {
    if (!options.playerSettings || !backend || !backend->Window().IsOpen()) return;
    const engine::SdlWindow& window = backend->Window();
    const engine::SdlWindow::Geometry now = window.WindowedGeometry();
    const bool fullscreenNow = window.Fullscreen();
    if (now == startGeometry && fullscreenNow == startFullscreen) return;
    // Only what the player changed in the window is written, over what the file says now: not
    // this run's --fullscreen, nor the rest of this run's settings.
    SettingsFile file(options.configDir);
    GameSettings stored = file.Load();
    DisplaySettings& d = stored.display;
    if (now != startGeometry) {
        d.width = std::clamp(now.width, DisplaySettings::kMinSize, DisplaySettings::kMaxSize);
        d.height = std::clamp(now.height, DisplaySettings::kMinSize, DisplaySettings::kMaxSize);
        d.x = std::clamp(now.x, -DisplaySettings::kMaxPosition, DisplaySettings::kMaxPosition);
        d.y = std::clamp(now.y, -DisplaySettings::kMaxPosition, DisplaySettings::kMaxPosition);
    }
    if (fullscreenNow != startFullscreen) d.fullscreen = fullscreenNow;
    std::string error;
    if (file.Save(stored, error))
        engine::Log::Info("settings", "The window's size, place and fullscreen are kept in {}.",
                          file.Path().string());
    else
        engine::Log::Warning("settings", "The window's changes are not kept: {}.", error);
    startGeometry = now;
    startFullscreen = fullscreenNow;
}

void GameWindow::LoadFirstScene() {
    engine::SceneManager& scenes = world->Scenes();
    options.registerScenes(scenes);
    if (options.firstScene >= 0) {
        if (scenes.HasScene(options.firstScene)) {
            scenes.LoadScene(options.firstScene);
            return;
        }
        engine::Log::Warning("core", "Scene {} is not registered; starting with the first one.",
                             options.firstScene);
    }
    for (int index = 0; index < 64; ++index) {
        if (!scenes.HasScene(index)) continue;
        scenes.LoadScene(index);
        return;
    }
    engine::Log::Warning("core", "No scene is registered; the window shows only the sky.");
}

bool GameWindow::Frame() {
    if (!backend->PumpEvents(input.get())) return false;
    const auto now = std::chrono::steady_clock::now();
    lastFrameSeconds = std::chrono::duration<double>(now - lastFrame).count();
    lastFrame = now;
    // The first frame has no previous one to measure from.
    float dt = world->GetTime().frameCount == 0 ? 1.0f / 60 : static_cast<float>(lastFrameSeconds);
    if (options.fixedStep > 0) dt = options.fixedStep;
    if (autopilot) RideAutopilot();
    if (recorder) recorder->BeforeFrame(*world);
    world->Step(dt);
    if (world->GetTime().frameCount == 1) content::GameClips::MakeInBackground();
    if (trimInFrames > 0 && --trimInFrames == 0) {
        // the scene's programs are built by now; what compiling them took goes back with the trim
        engine::GlProgramCache::ReleaseCompiler();
        malloc_trim(0);
    }
    if (recorder) recorder->AfterFrame(dt, *input);
    if (options.fixedStep <= 0 && pacer.Cap() > 0) {
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        std::this_thread::sleep_for(std::chrono::duration<double>(pacer.WaitAfterFrame(now)));
    }
    return true;
}

void GameWindow::RideAutopilot() {
    const auto* bike = world->FindObjectOfType<game::BikeController>();
    if (!bike) return;
    HoldAutopilotKeys(*input, autopilot->Decide(*bike, game::Krel_TrafficPooling::Instance()),
                      autopilotHeld);
}

bool GameWindow::RunIsShowing() const {
    const engine::SceneManager& scenes = world->Scenes();
    return !scenes.HasScene(options.runScene) || scenes.ActiveSceneIndex() == options.runScene;
}

int GameWindow::Run(App& app) {
    std::string error;
    if (!Start(error)) {
        app.Err() << error << "\n";
        return 1;
    }
    // Loading runs on the game's clocks, so with a fixed step it takes the same frames on every
    // machine; a run that never shows within a minute of them is stuck, not slow.
    constexpr double kRunStartLimit = 60;  // s of real time on the world's clock
    int runFrames = 0;
    bool runStarted = false;
    while (options.frames < 0 || runFrames < options.frames) {
        runStarted = runStarted || RunIsShowing();  // from here on every frame counts
        if (!runStarted && options.frames >= 0 && world->GetTime().realTime > kRunStartLimit) {
            app.Err() << "lanesplit: the run did not start within " << kRunStartLimit
                      << " s of loading; nothing drawn of it\n";
            return 1;
        }
        if (runStarted && capture) capture->BeforeRunFrame(runFrames, *backend);
        if (runStarted && !options.screenshot.empty() && runFrames == options.frames - 1)
            backend->RequestScreenshot(options.screenshot);
        if (options.frames >= 0) AnswerForThePlayer();
        if (!Frame()) break;
        if (options.reportFirstFrame && world->GetTime().frameCount == 1)
            app.Out() << "first frame drawn" << std::endl;
        if (runStarted) ++runFrames;
    }
    if (capture) capture->Finish();
    KeepWindowChanges();
    if (recorder && !recorder->Ok()) {
        app.Err() << "lanesplit: writing the recording to '" << options.record
                  << "' failed; it holds the run up to frame " << recorder->FramesWritten() << "\n";
        return 1;
    }
    if (!options.screenshot.empty() && !backend->ScreenshotWritten()) {
        app.Err() << "lanesplit: the screenshot '" << options.screenshot << "' was not written\n";
        return 1;
    }
    return 0;
}

}  // namespace app
