/*
 * Builds a World with its subsystems and lets a test drive it frame by frame with simulated input.
 * The constructor resets process-wide state, seeds the random generator, creates the world and
 * what it drives, then registers scenes. The current preference store and services belong to this
 * harness until its destructor clears them. A second harness alive at the same time would replace
 * the first one's store, so harnesses should follow one another, not overlap.
 */
#include "engine/testing/Harness.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioBackend.h"
#include "engine/backends/null/NullRenderBackend.h"
#include "engine/backends/null/NullScreenService.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Services.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFocusSystem.h"
#include "engine/ui/UiInputSystem.h"

namespace engine {

Harness::Harness(Settings s) : settings(std::move(s)) {
    // The reset must precede the setup: it drops the current preference store, so running it after
    // CreateSubsystems() would undo the SetStore call made there.
    Statics::ResetAll();
    Random::Seed(settings.seed);
    // The negated test catches NaN as well as zero and negative steps; a plain "<= 0" would let
    // NaN through.
    if (!(settings.frameStep > 0)) {
        Log::Warning("testing", "a harness frame step of {} s cannot advance time; using 1/60 s",
                     settings.frameStep);
        settings.frameStep = 1.0f / 60;
    }
    world = std::make_unique<World>();
    CreateSubsystems();
    // Runs last, so the callback finds the subsystems, preferences and services already in place.
    if (settings.registerScenes) settings.registerScenes(world->Scenes());
}

Harness::~Harness() {
    // The world goes first, while preferences and services are still current: clearing the store
    // earlier would send preference calls made during teardown to the fallback in Prefs. The two
    // pointers are then cleared before the members they refer to are destroyed.
    world.reset();
    Prefs::SetStore(nullptr);
    Services::SetCurrent(nullptr);
}

// Every subsystem the engine offers is made here, in the order the frame drives them. A new
// subsystem adds its member in the header and two lines here.
void Harness::CreateSubsystems() {
    physics = std::make_unique<PhysicsWorld>();
    world->AddSubsystem(*physics);

    input = std::make_unique<InputSystem>();
    world->AddSubsystem(*input);
    uiInput = std::make_unique<UiInputSystem>();  // after input: it reads the pointer input latched
    world->AddSubsystem(*uiInput);
    uiFocus = std::make_unique<UiFocusSystem>();  // after the pointer: a click hides the focus
    world->AddSubsystem(*uiFocus);

    // Made current before the services are built, so a preference call during their construction
    // would reach this store and not the fallback.
    prefs = PrefStore::InMemory();
    Prefs::SetStore(prefs.get());
    CreateServices();

    // value animations: after the frame's callbacks, before sound and drawing
    tweens = std::make_unique<TweenSystem>();
    world->AddSubsystem(*tweens);

    audio = std::make_unique<AudioSystem>(settings.audioOutput ? settings.audioOutput()
                                                               : std::make_unique<NullAudioBackend>());
    world->AddSubsystem(*audio);

    render = std::make_unique<NullRenderBackend>();
    world->AddSubsystem(*render);
    screen = std::make_unique<NullScreenService>();
    world->AddSubsystem(*screen);
}

void Harness::CreateServices() {
    // Settings passed in by the caller are used as given, network included. Otherwise they are
    // loaded, or replaced by built-in ones when loading fails, so the optional holds a value by
    // the time it is dereferenced below.
    if (!settings.services) {
        std::string error;
        settings.services = ServiceSettings::Load({}, error);
        if (!settings.services) {
            Log::Error("testing", "{}; the harness runs the services with built-in settings.",
                       error);
            settings.services = ServiceSettings{};
        }
        settings.services->network = NetworkSource::Online;
    }
    services = std::make_unique<Services>(*settings.services,
                                          settings.analyticsDir.empty()
                                              ? AnalyticsStore::InMemory()
                                              : AnalyticsStore::Open(settings.analyticsDir));
    Services::SetCurrent(services.get());
}

void Harness::RegisterScene(int buildIndex, std::string name, SceneManager::Builder builder) {
    world->Scenes().Register(buildIndex, std::move(name), std::move(builder));
}

bool Harness::LoadScene(int buildIndex) {
    if (!world->Scenes().HasScene(buildIndex)) {
        Log::Error("testing",
                   "the harness cannot load scene {}: no scene has that build index; "
                   "register it first",
                   buildIndex);
        return false;
    }
    world->Scenes().LoadScene(buildIndex);
    return true;
}

void Harness::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) world->Step(settings.frameStep);
}

void Harness::StepSeconds(double seconds) {
    // a small tolerance so that 1 s at 1/60 s is 60 frames despite rounding of the step
    const double frames = seconds / settings.frameStep;
    // Rounds up to whole frames: 0.02 s at 1/60 s is 1.2 frames, so 2 are stepped. The tolerance
    // is in frames, so a quotient of 60.00001 gives 60 and not 61. Zero or negative seconds step
    // nothing.
    StepFrames(static_cast<int>(std::ceil(frames - 1e-4)));
}

bool Harness::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before stepping, so a condition that already holds costs no frame.
        if (condition()) return true;
        world->Step(settings.frameStep);
    }
    // Judges the state left by the last step, which the loop has not tested yet; with maxFrames 0
    // this is the only test.
    return condition();
}

void Harness::PressKey(Key key) {
    input->SetKey(key, true);
}
void Harness::ReleaseKey(Key key) {
    input->SetKey(key, false);
}

void Harness::TapKey(Key key) {
    input->SetKey(key, true);
    StepFrames(1);
    // The release comes after the stepped frame, so the game sees it only once the caller steps
    // another.
    input->SetKey(key, false);
}

void Harness::SetAcceleration(glm::vec3 acceleration) {
    input->SetAcceleration(acceleration);
}
void Harness::SetTilt(float lateral) {
    // Replaces the whole vector: SetTilt(0.5f) gives (0.5, 0, -1). The z part stays at -1 however
    // large the tilt, so the length is not kept at 1 g.
    input->SetAcceleration({lateral, 0.0f, -1.0f});
}

void Harness::SetPointer(glm::vec2 position, bool down) {
    input->SetPointerPosition(position);
    input->SetPointerButton(PointerButton::Left, down);
}

bool Harness::ClickButton(std::string_view objectName) {
    SceneObject* object = world->Find(objectName);
    if (!object) {
        Log::Error("testing", "ClickButton found no active object named '{}'", objectName);
        return false;
    }
    Button* button = object->GetComponent<Button>();
    if (!button) {
        Log::Error("testing", "ClickButton cannot click '{}': the object has no Button", objectName);
        return false;
    }
    // Click() is called on the component itself; no pointer position is set and no frame is
    // stepped here.
    if (!button->Click()) {
        Log::Error("testing", "ClickButton cannot click '{}': the button is not interactable", objectName);
        return false;
    }
    return true;
}

}  // namespace engine
