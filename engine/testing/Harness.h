#pragma once
// A headless world for tests and simulation: the null backends, a fixed frame step (so game and
// real time advance by the same amount each frame and a run is deterministic), a seed for the
// random generator and an in-memory preference store. Constructing a harness resets every piece of
// process-wide state first, so each test starts as if the process had just started.
//
//   Harness h({.seed = 7});
//   h.RegisterScene(2, "gameplay", BuildGameplay);
//   h.LoadScene(2);
//   h.PressKey(Key::Up);
//   h.StepSeconds(3);
//   EXPECT_GT(h.Find<Bike>()->Speed(), 10);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputCodes.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

class AudioBackend;
class AudioSystem;
class InputSystem;
class NullRenderBackend;
class NullScreenService;
class PhysicsWorld;
class UiInputSystem;
class UiFocusSystem;
class PrefStore;
class Services;
class TweenSystem;

class Harness {
public:
    struct Settings {
        float frameStep = 1.0f / 60;  ///< s per frame, real and (before scaling) game time
        uint64_t seed = 1;            ///< engine::Random seed
        /// Registers the scenes by build index (the game passes its own scene table here).
        std::function<void(SceneManager&)> registerScenes = nullptr;
        /// Makes the sound output; empty means the null output (NullAudioBackend).
        std::function<std::unique_ptr<AudioBackend>()> audioOutput = nullptr;
        /// The outside services' settings; empty: the settings file's, with the network fixed
        /// online so that no run depends on the machine it runs on.
        std::optional<ServiceSettings> services = std::nullopt;
        /// Where the analytics store is kept; empty: in memory.
        std::filesystem::path analyticsDir = {};
    };

    Harness() : Harness(Settings{}) {}
    explicit Harness(Settings settings);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    World& GetWorld() { return *world; }
    InputSystem& GetInput() { return *input; }
    /// Bodies, colliders, contacts and queries (Bullet), stepped with the world's physics steps.
    PhysicsWorld& GetPhysics() { return *physics; }
    /// Sound, through the null output (which keeps playing state and time) unless the settings
    /// gave another.
    AudioSystem& GetAudio() { return *audio; }
    /// Drawing without a screen: the render queue and figures a frame would have.
    NullRenderBackend& GetRender() { return *render; }
    /// The in-memory preference store that Prefs reads and writes during this harness' life.
    PrefStore& GetPrefs() { return *prefs; }
    /// The display without a screen: it records every sleep timeout the game asks for.
    NullScreenService& GetScreen() { return *screen; }
    TweenSystem& GetTweens() { return *tweens; }
    /// The local outside services and their analytics store, current during this harness' life.
    Services& GetServices() { return *services; }
    float FrameStep() const { return settings.frameStep; }

    // ---- Scenes and stepping ----

    void RegisterScene(int buildIndex, std::string name, SceneManager::Builder builder);
    /// Switches to the scene at once (as between two frames). False, with a log line, when the
    /// build index has no scene.
    bool LoadScene(int buildIndex);
    void StepFrames(int frames);
    /// Steps whole frames until at least `seconds` of real time have passed.
    void StepSeconds(double seconds);
    /// Steps frames until `condition` holds, at most `maxFrames`; true when it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 6000);

    // ---- Finding ----

    template <typename T>
    T* Find(bool includeInactive = false) const {
        return world->FindObjectOfType<T>(includeInactive);
    }
    SceneObject* FindObject(std::string_view name) const { return world->Find(name); }

    // ---- Input (seen by the game from the next frame's input stage on) ----

    void PressKey(Key key);
    void ReleaseKey(Key key);
    /// Presses the key for one frame, then releases it.
    void TapKey(Key key);
    /// Device acceleration in g; `lateral` alone sets x with the phone held level.
    void SetAcceleration(glm::vec3 acceleration);
    void SetTilt(float lateral);
    void SetPointer(glm::vec2 position, bool down);
    /// Clicks the interface button on the active object of this name, as a press and release of
    /// the pointer over it would. False, with a log line, when no such button can take a click.
    bool ClickButton(std::string_view objectName);

private:
    void CreateSubsystems();
    void CreateServices();

    Settings settings;
    // Subsystems outlive the world, so components can still reach them while they are destroyed.
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<UiInputSystem> uiInput;
    std::unique_ptr<UiFocusSystem> uiFocus;
    std::unique_ptr<PrefStore> prefs;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<NullRenderBackend> render;
    std::unique_ptr<NullScreenService> screen;
    std::unique_ptr<TweenSystem> tweens;
    std::unique_ptr<Services> services;
    std::unique_ptr<World> world;
};

}  // namespace engine
