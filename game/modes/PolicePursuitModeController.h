#pragma once
// The rules of a police pursuit run. Once the rider is far enough down the road and fast enough,
// a police car is placed ahead; riding into its volume starts a chase: a speed-camera flash, a
// blinking alarm, a radio call and a siren meter that fills while the bike is slow. Holding out
// for the chase's duration escapes (coins, one more escape, a panel, and a new police car later);
// a full meter or any crash loses the run to the failure panel.
//
//   Waiting --attempt passes--> CarPlaced --rider touches it--> Chase --held out--> Escaped
//      ^                                                          |                    |
//      +-------------------- first new attempt 20 s later -------+--------------------+
//                                                                 +--meter or crash--> Lost
//
// A capture ends the chase at once: its timer, meter, blink and flash stop with it, so a capture
// in the last moments of a chase is never followed by a paid escape.
//
// Sections of the .cpp: lifecycle and start; police car placement; the chase and its effects;
// escape; capture; near-miss coins; exits.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class BikeController;

class PolicePursuitModeController : public engine::Component {
  public:
    /// The scene's live controller, or nullptr (only a police run has one).
    static PolicePursuitModeController* Instance();

    // ---- Scene references: shown, hidden or written, never owned ----
    engine::Ref<engine::SceneObject> policePursuitCanvas;  ///< chase overlay, shown in a chase
    engine::Ref<engine::SceneObject> policePursuitGameplayCanvas;  ///< in-run overlay
    engine::Ref<engine::SceneObject> policePursuitFailCanvas;      ///< failure panel
    engine::Ref<engine::SceneObject> policePursuitSuccessfulEscapePanel;
    engine::Ref<engine::SceneObject> escapeTimesBGGO;  ///< back of the escape counter
    engine::Ref<engine::Image> camCaptureEffectImage;  ///< the speed-camera flash
    engine::Ref<engine::Image> blinkImage;             ///< the blinking alarm
    engine::Ref<engine::Slider> sirenSlider;           ///< the siren meter, 0 to 1
    engine::Template policePrefab;                     ///< the police car
    engine::Ref<engine::Text> escapeTimesText;
    engine::Ref<engine::Text> coinsText;  ///< coins earned by near misses in this run
    engine::Ref<engine::Button> failRestartButton;
    engine::Ref<engine::Button> failContinueButton;

    // ---- Tuning (the scene may change these) ----
    float blinkInterval = 0.25f;  ///< s, period of the flash and the blink
    /// m/s at which the meter's target is 0; replaced at start by the bike's top speed.
    float expectedMaxPlayerSpeed = 40;
    float sirenLerpSpeed = 4;               ///< per s, smoothing rate of the meter
    float chaseDuration = 18;               ///< s of game time to hold out for an escape
    int distanceToStartPoliceChase = 1000;  ///< m, the rider's z must exceed this for a car

    static constexpr float firstSpawnDelay = 10;  ///< s from the start to the first attempt
    static constexpr float respawnDelay = 20;     ///< s from an escape to the next attempt
    static constexpr float spawnRepeat = 5;       ///< s between attempts
    static constexpr float spawnAhead = 90;       ///< m ahead of the rider, on the road centre
    static constexpr float caughtMeter = 0.8f;    ///< meter value that catches the rider
    static constexpr int escapeCoins = 200;
    static constexpr float radioDelay = 0.5f;  ///< s after the last flash period
    static constexpr int caughtPanelDelayMs = 1000;
    static constexpr int escapePanelMs = 3000;
    static constexpr int gameplaySceneIndex = 2;
    static constexpr int menuSceneIndex = 1;
    static constexpr float loadingSpeed = 3.0f;
    /// Runs after which Continue opens mode selection rather than the main menu.
    static constexpr int runsBeforeModeSelection = 2;

    // ---- What the run shows ----
    bool IsChaseActive() const { return isChaseActive; }
    bool IsPoliceCarSpawned() const { return isPoliceCarSpawned; }
    bool IsOnceCaught() const { return isOnceCaught; }
    /// The siren meter's value, 0 to 1.
    float DisplayedValue() const { return displayedValue; }
    int SessionNearMissCount() const { return sessionNearMissCount; }
    /// The last police car placed (empty before the first).
    const engine::Ref<engine::SceneObject>& InstPoliceCar() const { return instPoliceCar; }

    // ---- Calls from the run ----
    void SetIsOnceCaught(bool val) { isOnceCaught = val; }
    /// A scheduled attempt: places a police car ahead when the rider is far and fast enough.
    void SpawnPoliceCar();
    /// The rider touched the police car's volume.
    void ActivatePoliceChase();
    /// The run is lost (a full meter or a crash): the bike stops, the failure panel follows.
    engine::Task OnCaught();
    /// One near miss in this run; the coins were added by the near-miss scoring.
    void UpdateCoinsText();

    // ---- Buttons of the failure panel ----
    void OnRestartClicked();
    void OnContinueClicked();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    void StartRun();
    void ScheduleSpawns(float firstDelay);
    void RaiseDifficulty();
    engine::Routine CameraCaptureFlash();
    engine::Routine BlinkEffectCoroutine();
    engine::Routine SirenSliderCoroutine();
    engine::Routine StopAfterDelayCoroutine(float delay);
    void StopPoliceChaseOnSuccess();
    engine::Task EscapeSuccessfulPanel();
    void StopAndClear(engine::RoutineHandle& routine);
    /// Ends a running chase at once: its routines, effects and overlay.
    void EndChase();
    void ShowLoading(int sceneIndex);

    engine::RoutineHandle blinkRoutine;
    engine::RoutineHandle camCaptureRoutine;
    engine::RoutineHandle sirenRoutine;
    engine::RoutineHandle stopTimerRoutine;
    engine::Ref<BikeController> bikeController;
    engine::Ref<engine::SceneObject> playerTransform;
    bool isChaseActive = false;
    float displayedValue = 0;
    bool isPoliceCarSpawned = false;
    engine::Ref<engine::SceneObject> instPoliceCar;
    bool toggle = false;  // on/off phase shared by the flash and the blink
    int flashes = 0;
    float playerSpeed = 0;
    float normalized = 0;
    float target = 0;
    bool isOnceCaught = false;
    bool hasLost = false;  // the capture sequence ran; it runs once a run
    int sessionNearMissCount = 0;
    engine::CancellationSource taskCancel;  // cancelled when the controller goes
};

}  // namespace game
