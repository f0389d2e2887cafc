/*
 * Runs a pursuit from the first car placement to an escape or a loss. A repeating call tries to
 * place the car, the player's trigger event starts the chase, and from there routines race each
 * other: one fills the siren meter and may catch the rider, another waits out the chase and pays
 * the escape. Both outcomes clear isChaseActive before anything else can act on it and end the
 * routines through EndChase. An escape schedules new placements, while a loss sets hasLost, which
 * nothing here resets. Difficulty is written straight into the shared traffic pool.
 */
#include "game/modes/PolicePursuitModeController.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/GameplayCanvasesManager.h"
#include "game/core/Pell_Loading.h"
#include "game/core/PrefsManager.h"
#include "game/core/ReferencesManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/PlayerCollider.h"
#include "game/services/AnalyticsManager.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "game/traffic/Krel_TrafficPooling.h"
#include "game/traffic/NearMissScoring.h"

namespace game {

namespace {

engine::StaticValue<engine::Ref<PolicePursuitModeController>> instance;

constexpr std::string_view spawnCall = "SpawnPoliceCar";

// Like the helpers below, this skips an empty reference, so a scene may leave out a panel, label
// or button without each caller having to check.
void Show(const engine::Ref<engine::SceneObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

void Write(const engine::Ref<engine::Text>& label, int value) {
    if (label) label->SetText(fmt::format("{}", value));
}

void Listen(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    if (button) button->AddListener(std::move(handler));
}

SoundManager* Sound() {
    return SoundManager::Instance();
}

}  // namespace

PolicePursuitModeController* PolicePursuitModeController::Instance() {
    return instance->Get();
}

// ---- lifecycle and start ----

void PolicePursuitModeController::OnCreate() {
    // A controller already in the slot stays there, so a second one created beside it does not
    // take over.
    if (!instance->Get()) *instance = engine::Ref<PolicePursuitModeController>(this);
}

void PolicePursuitModeController::OnEnable() {
    // The handlers check this reference before calling in. They are registered under `this`, the
    // same key OnDisable uses to remove them.
    const engine::Ref<PolicePursuitModeController> self(this);
    PlayerCollider::onPlayerEnteredPolicePursuitTrigger.Add(this, [self] {
        if (self) self->ActivatePoliceChase();
    });
    Krel_PlayerHandler::onNearMissCoins.Add(this, [self] {
        if (self) self->UpdateCoinsText();
    });
}

void PolicePursuitModeController::OnDisable() {
    PlayerCollider::onPlayerEnteredPolicePursuitTrigger.Remove(this);
    Krel_PlayerHandler::onNearMissCoins.Remove(this);
}

void PolicePursuitModeController::OnDestroy() {
    // Both delayed panel tasks wait on this token, so cancelling it makes them return instead of
    // going on to touch the scene.
    taskCancel.Cancel();
}

void PolicePursuitModeController::OnStart() {
    StartRun();
}

void PolicePursuitModeController::StartRun() {
    if (blinkImage) blinkImage->SetEnabled(false);
    if (sirenSlider) sirenSlider->SetValue(0);
    Krel_GamePlayHandler* flow = Krel_GamePlayHandler::Instance();
    // Without a bike the run still starts, but every placement attempt stops at its first check.
    bikeController = flow ? flow->bikeController : engine::Ref<BikeController>();
    if (bikeController) {
        playerTransform = engine::Ref<engine::SceneObject>(bikeController->GetObject());
        expectedMaxPlayerSpeed = bikeController->GetMaxSpeed();
    } else {
        engine::Log::Warning("modes",
                             "PolicePursuitModeController on \"{}\" found no bike of the run; no "
                             "police car will be placed.",
                             GetObject().Name());
    }
    Show(policePursuitGameplayCanvas, true);
    Show(escapeTimesBGGO, true);
    ScheduleSpawns(firstSpawnDelay);
    Write(escapeTimesText, PrefsManager::escapeTimes());
    Write(coinsText, 0);
    const engine::Ref<PolicePursuitModeController> self(this);
    Listen(failRestartButton, [self] {
        if (self) self->OnRestartClicked();
    });
    Listen(failContinueButton, [self] {
        if (self) self->OnContinueClicked();
    });
    isOnceCaught = false;
    // This is the base that RaiseDifficulty multiplies in the first chase. After an escape the
    // base is 0.5 instead.
    if (Krel_TrafficPooling* pool = Krel_TrafficPooling::Instance())
        pool->trafficGapDifficulty = 0.55f;
}

// ---- police car placement ----

void PolicePursuitModeController::ScheduleSpawns(float firstDelay) {
    InvokeRepeating(spawnCall, firstDelay, spawnRepeat, [this] { SpawnPoliceCar(); });
}

// Each early return leaves the repeating call running, so a rider who is too slow or too near the
// start is simply tried again 5 s later.
void PolicePursuitModeController::SpawnPoliceCar() {
    const BikeController* bike = bikeController.Get();
    if (isPoliceCarSpawned || !bike) return;
    // With a top speed of 45 m/s the rider must be going faster than 15 m/s.
    if (bike->GetSpeedMs() <= bike->GetMaxSpeed() / 3) return;
    const glm::vec3 rider = bike->GetPosition();
    if (rider.z <= static_cast<float>(distanceToStartPoliceChase)) return;
    if (!policePrefab) {
        engine::Log::Warning("modes",
                             "PolicePursuitModeController on \"{}\" has no police car template; "
                             "set policePrefab in the scene.",
                             GetObject().Name());
        return;
    }
    engine::SceneObject& car = GetWorld().Instantiate(policePrefab);
    const glm::vec3 ahead = rider + glm::vec3(0, 0, spawnAhead);
    // Only z follows the rider: one at z 1200 gets a car at z 1290 in the middle of the road,
    // whatever lane the bike is in.
    car.GetTransform().SetPosition({0, 0, ahead.z});
    instPoliceCar = engine::Ref<engine::SceneObject>(car);
    isPoliceCarSpawned = true;
    // Stops the repeating attempts. They come back only through ScheduleSpawns after an escape,
    // which also clears isPoliceCarSpawned.
    CancelInvoke();
    GameEvents::Raise("police_spawned", {{"z", static_cast<double>(ahead.z)},
                                         {"riderSpeed", static_cast<double>(bike->GetSpeedMs())}});
}

// ---- the chase and its effects ----

void PolicePursuitModeController::ActivatePoliceChase() {
    // Touching the volume again during a chase must not start a second set of routines, and a lost
    // run must not start a new chase.
    if (isChaseActive || hasLost) return;
    isChaseActive = true;
    Show(policePursuitCanvas, true);
    // The blink, the meter and the radio call are all started from inside this routine, so they
    // begin only after the flashes.
    if (camCaptureEffectImage) camCaptureRoutine = StartRoutine(CameraCaptureFlash());
    if (sirenSlider) {
        sirenSlider->SetValue(0);
        displayedValue = 0;
    }
    // The timer starts together with the flashes, which take 4 x 0.25 = 1 s, so the meter runs for
    // about 17 of the 18 seconds.
    stopTimerRoutine = StartRoutine(StopAfterDelayCoroutine(chaseDuration));
    RaiseDifficulty();
    const Krel_TrafficPooling* pool = Krel_TrafficPooling::Instance();
    GameEvents::Raise("chase_started",
                      {{"escapes", PrefsManager::escapeTimes()},
                       {"gap", pool ? static_cast<double>(pool->trafficGapDifficulty) : 0.0},
                       {"spike", pool ? static_cast<double>(pool->spikeChanceAtMax) : 0.0}});
}

void PolicePursuitModeController::RaiseDifficulty() {
    Krel_TrafficPooling* pool = Krel_TrafficPooling::Instance();
    if (!pool) return;
    // one more step of the factor per ten escapes
    const auto k = static_cast<float>(PrefsManager::escapeTimes() / 10);
    // Integer division keeps k at 0 for up to 9 escapes: 0.55 becomes 0.55 x 1.06 = 0.583. From 10
    // escapes k is 1, and 0.55 x 2.06 = 1.133 is cut to 1. The cap matters because the factor
    // keeps growing with the stored escapes.
    pool->trafficGapDifficulty = std::min(pool->trafficGapDifficulty * (k + 1.06f), 1.0f);
    pool->spikeChanceAtMax = std::min(pool->spikeChanceAtMax * (k + 1.01f), 1.0f);
}

engine::Routine PolicePursuitModeController::CameraCaptureFlash() {
    flashes = 0;
    toggle = false;
    // Makes four passes, counting 0 to 3. The image is on in the first and third and off in the
    // others, while the sound plays in all four.
    while (flashes <= 3) {
        if (SoundManager* sound = Sound()) sound->PlayCamFlash();
        flashes += 1;
        toggle = !toggle;
        if (camCaptureEffectImage) camCaptureEffectImage->SetEnabled(toggle);
        co_await engine::WaitSeconds{blinkInterval};
    }
    if (camCaptureEffectImage) camCaptureEffectImage->SetEnabled(false);
    // The flash loop is finished here, so the blink can take over the shared `toggle` without the
    // two disturbing each other.
    if (blinkImage) blinkRoutine = StartRoutine(BlinkEffectCoroutine());
    if (sirenSlider && playerTransform) sirenRoutine = StartRoutine(SirenSliderCoroutine());
    co_await engine::WaitSeconds{radioDelay};
    if (SoundManager* sound = Sound()) sound->PlayRadio();
}

// The caller must have checked blinkImage, as the first line uses it unchecked. The loop has no
// exit of its own and runs until EndChase stops it. Each fade takes half the interval, and the
// image then holds its level for the other half.
engine::Routine PolicePursuitModeController::BlinkEffectCoroutine() {
    blinkImage->SetEnabled(true);
    toggle = false;
    while (true) {
        if (blinkImage)
            engine::Tweens::Fade(*blinkImage, toggle ? 0.0f : 1.0f, blinkInterval * 0.5f);
        toggle = !toggle;
        co_await engine::WaitSeconds{blinkInterval};
    }
}

engine::Routine PolicePursuitModeController::SirenSliderCoroutine() {
    while (true) {
        playerSpeed = bikeController ? bikeController->GetSpeedMs() : 0.0f;
        // The lower bound of 1 keeps the division valid when the bike reports a top speed of 0.
        normalized = std::clamp(playerSpeed / std::max(expectedMaxPlayerSpeed, 1.0f), 0.0f, 1.0f);
        target = 1 - normalized;
        const float step = std::clamp(engine::Time::DeltaTime() * sirenLerpSpeed, 0.0f, 1.0f);
        // Covers a share of the remaining distance each frame. The step is limited to 1, so a long
        // frame lands on the target and never overshoots it. The meter can reach 0.8 only while
        // the target is at least that, meaning a speed of at most a fifth of the top: 8 m/s out of
        // 40. A standing bike fills it from empty in roughly 0.4 s.
        displayedValue += (target - displayedValue) * step;
        if (sirenSlider) sirenSlider->SetValue(displayedValue);
        if (sirenSlider && sirenSlider->Value() >= caughtMeter && !isOnceCaught) {
            // Set before the capture starts, so this branch cannot be entered twice.
            // PoliceCarMotion also reads it to keep the car behind the caught rider.
            isOnceCaught = true;
            OnCaught();
            AnalyticsManager::SendDesignEvent("PolicePursuit_Caught");
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine PolicePursuitModeController::StopAfterDelayCoroutine(float delay) {
    co_await engine::WaitSeconds{delay};
    // This reaches EndChase, which stops stopTimerRoutine, the very routine executing this line.
    StopPoliceChaseOnSuccess();
}

// Takes the handle by reference and empties it, so calling EndChase again, for example on a crash
// after an escape, finds nothing to stop.
void PolicePursuitModeController::StopAndClear(engine::RoutineHandle& routine) {
    if (!routine) return;
    StopRoutine(routine);
    routine = engine::RoutineHandle();
}

void PolicePursuitModeController::EndChase() {
    StopAndClear(blinkRoutine);
    StopAndClear(camCaptureRoutine);
    StopAndClear(sirenRoutine);
    StopAndClear(stopTimerRoutine);
    if (blinkImage) {
        // Stopping the blink routine does not end a fade it has already started, so the tween is
        // killed separately before the image is switched off.
        engine::Tweens::Kill(blinkImage.Get());
        blinkImage->SetEnabled(false);
    }
    if (camCaptureEffectImage) camCaptureEffectImage->SetEnabled(false);
}

// ---- escape ----

void PolicePursuitModeController::StopPoliceChaseOnSuccess() {
    if (!isChaseActive) return;
    // PoliceCarMotion polls this flag, so clearing it also makes the car give up and drop back.
    isChaseActive = false;
    if (Krel_TrafficPooling* pool = Krel_TrafficPooling::Instance()) {
        // Sets fixed values rather than dividing the raise back out, so the increases of
        // successive chases do not pile up.
        pool->trafficGapDifficulty = 0.5f;
        pool->spikeChanceAtMax = 0.35f;
    }
    // Not awaited: the panel hides itself 3 s later while the payment and cleanup below carry on
    // at once.
    EscapeSuccessfulPanel();
    // The count is raised before the label and the event read it, so both show the new total.
    PrefsManager::AddEscapeTimes(1);
    PrefsManager::AddNumOfCoins(escapeCoins);
    Write(escapeTimesText, PrefsManager::escapeTimes());
    GameEvents::Raise("escaped",
                      {{"escapes", PrefsManager::escapeTimes()}, {"coins", escapeCoins}});
    EndChase();
    if (sirenSlider) sirenSlider->SetValue(0);
    Show(policePursuitCanvas, false);
    isPoliceCarSpawned = false;
    ScheduleSpawns(respawnDelay);
}

engine::Task PolicePursuitModeController::EscapeSuccessfulPanel() {
    AnalyticsManager::SendDesignEvent("PolicePursuit_Escape_Successful");
    if (SoundManager* sound = Sound()) sound->PlayMissionComplete();
    Show(policePursuitSuccessfulEscapePanel, true);
    const engine::Ref<PolicePursuitModeController> self(this);
    const bool waited = co_await engine::Delay{escapePanelMs, taskCancel.Token()};
    // The controller may be gone when the wait ends, so members are touched only after this check.
    if (!waited || !self) co_return;
    Show(self->policePursuitSuccessfulEscapePanel, false);
}

// ---- capture ----

engine::Task PolicePursuitModeController::OnCaught() {
    // The meter and a crash can both report the same loss. The first one wins, and later calls do
    // nothing.
    if (hasLost) co_return;
    hasLost = true;
    // Remembered before the flag is cleared, because the event below reports whether the loss came
    // during a chase or from a crash outside one.
    const bool wasChasing = isChaseActive;
    // the chase is over now, not when the panel shows: its timer must not pay an escape
    isChaseActive = false;
    EndChase();
    const bool crashed = bikeController && bikeController->GetIfCrashed();
    GameEvents::Raise("caught", {{"by", crashed ? "crash" : "meter"},
                                 {"meter", static_cast<double>(displayedValue)},
                                 {"chase", wasChasing ? 1 : 0}});
    AnalyticsManager::SendDesignEvent("PolicePursuit_Crashed");
    if (bikeController) bikeController->StopGame();
    if (SoundManager* sound = Sound()) sound->PlayPolicePursuitFailed();
    const engine::Ref<PolicePursuitModeController> self(this);
    const bool waited = co_await engine::Delay{caughtPanelDelayMs, taskCancel.Token()};
    if (!waited || !self) co_return;
    // Fetched again after the wait, since the manager seen a second earlier may no longer exist.
    SoundManager* sound = Sound();
    if (sound && sound->bikeSource) sound->bikeSource->Stop();
    Show(self->policePursuitFailCanvas, true);
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitial();
    else
        engine::Log::Info(
            "ads", "There is no ads manager; the interstitial after the capture is not shown.");
    ReferencesManager* registry = ReferencesManager::Instance();
    // The registry and the canvases it points to may each be missing. In that case the gameplay
    // canvas just stays as it is.
    GameplayCanvasesManager* canvases =
        registry ? registry->gameplayCanvasesManager.Get() : nullptr;
    if (canvases && canvases->gameplayCanvas)
        canvases->gameplayCanvas->GetObject().SetActive(false);
    if (sound) sound->PlayMusicGameplay();
}

// ---- near-miss coins ----

void PolicePursuitModeController::UpdateCoinsText() {
    // Near misses count for the whole run, in a chase or not. The label is worked out afresh from
    // the count, so it shows this run's earnings and not the player's balance.
    sessionNearMissCount += 1;
    Write(coinsText, NearMissScoring::pursuitCoins * sessionNearMissCount);
}

// ---- exits ----

void PolicePursuitModeController::OnRestartClicked() {
    if (SoundManager* sound = Sound()) sound->PlayButtonTapSound();
    ShowLoading(gameplaySceneIndex);
}

void PolicePursuitModeController::OnContinueClicked() {
    if (SoundManager* sound = Sound()) sound->PlayButtonTapSound();
    // The comparison is strict: with a limit of 2, mode selection opens from a count of 3. The
    // flag is set before the load starts, so it is in place when the menu scene comes up.
    if (PrefsManager::numOfTimesUserHasPlayed() > runsBeforeModeSelection)
        GameConstants::isOpenModeSelection = true;
    ShowLoading(menuSceneIndex);
}

void PolicePursuitModeController::ShowLoading(int sceneIndex) {
    Pell_Loading::LoadThroughPanel(GetWorld(), sceneIndex, loadingSpeed);
}

}  // namespace game
