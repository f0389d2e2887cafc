// BikeController: crashes, slow traffic hits and recovery (blinking, the stall reset, the career
// revive, and the stop and resume used by pause, revive and level end).

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameEvents.h"
#include "game/core/GameModesManager.h"
#include "game/core/GameplayCanvasesManager.h"
#include "game/core/ModeEnum.h"
#include "game/core/PrefsManager.h"
#include "game/core/ReferencesManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/modes/EndlessModeController.h"
#include "game/rider/BikeController.h"
#include "game/rider/CameraCrashEffect.h"
#include "game/rider/CameraFollow.h"
#include "game/rider/CameraShaker.h"
#include "game/rider/MobileInputHandler.h"
#include "game/rider/TrafficHit.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace game {

namespace {

// A full run of StartBlinking takes fifteen of these waits: one before the first step, thirteen
// between steps and one at the end, 15 x 0.12 = 1.8 s.
constexpr float blinkStep = 0.12f;  // s of game time per blink step
// The odd count matters: the blink starts hidden, so thirteen flips end on shown. An even count
// would leave the bike hidden through the last wait.
constexpr int blinkSteps = 13;      // flips after the first wait
constexpr float careerReviveDelay = 2.0f;
constexpr float strayLimit = 7.0f;  // |x| beyond which a stall puts the bike back on the road
constexpr float respawnX = 1.75f;

// Each link down to the panel may be absent; the call then does nothing, so a crash or revive
// still runs without the canvas.
void ShowCrashPanel(bool show) {
    ReferencesManager* registry = ReferencesManager::Instance();
    GameplayCanvasesManager* canvases =
        registry ? registry->gameplayCanvasesManager.Get() : nullptr;
    if (engine::SceneObject* panel = canvases ? canvases->crashCanvas.Get() : nullptr)
        panel->SetActive(show);
}

CameraCrashEffect* CrashEffect() {
    Krel_GamePlayHandler* flow = Krel_GamePlayHandler::Instance();
    return flow ? flow->cameraCrashEffect.Get() : nullptr;
}

// The endless controller of the run while it is switched on.
EndlessModeController* EndlessController() {
    ReferencesManager* registry = ReferencesManager::Instance();
    GameModesManager* modes = registry ? registry->gameModesManager.Get() : nullptr;
    engine::SceneObject* object = modes ? modes->endlessModeController.Get() : nullptr;
    auto* endless = object ? object->GetComponent<EndlessModeController>() : nullptr;
    // A controller that exists but is switched off counts as none, so a crash in another mode
    // cannot reach it.
    return endless && endless->IsActiveAndEnabled() ? endless : nullptr;
}

// Decides what follows a crash by the current mode. Career queues its own revive, a police pursuit
// is only logged, and all remaining modes go to the endless controller, or to nothing when none is
// active.
void HandOverTheCrash(BikeController& bike) {
    switch (static_cast<ModeEnum>(PrefsManager::currentMode())) {
        case ModeEnum::policePursuit:
            // the police pursuit controller is not part of the game yet
            engine::Log::Info("modes",
                              "The bike crashed in a police pursuit, which has no controller yet; "
                              "no capture starts.");
            break;
        case ModeEnum::career:
            // The delay leaves the crash panel and the camera tumble on screen for 2 s before
            // CareerModeCrash undoes them.
            bike.Invoke("CareerModeCrash", careerReviveDelay, [&bike] { bike.CareerModeCrash(); });
            break;
        default:
            if (EndlessModeController* endless = EndlessController()) endless->OnCrashed();
            break;
    }
}

}  // namespace

// Empties in the list are skipped. Only the renderers are switched, so the bike's object and its
// components keep working while it is hidden.
void BikeController::SetRenderersVisible(bool visible) {
    for (auto& r : allRenderers)
        if (r) r->SetEnabled(visible);
}

void BikeController::Crash() {
    if (isCrashed) return;
    engine::Log::Info("traffic", "The bike crashed at {:.1f} m/s, x {:.2f}, z {:.1f}.", curSpeed,
                      GetPosX(), GetPosZ());
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopBikeSound();
        sound->PlayCrash();
    }
    // Set before anything is handed on, so a second Crash call from one of the steps below returns
    // at once. ResetBike and CareerModeCrash clear it, which lets a later crash count again.
    isCrashed = true;
    // Must come before the speed is zeroed, or the event would report 0 instead of the impact
    // speed.
    GameEvents::Raise("crash", {{"speed", static_cast<double>(curSpeed)}});
    curSpeed = 0;
    EndWheeling();
    if (CameraCrashEffect* effect = CrashEffect()) effect->PlayCrash();
    // Finished together with isCrashed is what makes CameraFollow stop placing the camera.
    Krel_GamePlayHandler::gameState = GameState::Finished;
    ShowCrashPanel(true);
    HandOverTheCrash(*this);
    SetRenderersVisible(false);
}

void BikeController::HitTrafficSlowly(Krel_TrafficCar& tm, float speedDecrease) {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlaySlowHit();
        sound->PlayHorn();
    }
    hasHitVehicle = true;
    // The new speed comes from the car's speed, not from the bike's own speed before the touch.
    curSpeed = TrafficHit::SlowHitSpeed(tm.GetSpeed(), speedDecrease);
    // Works from both vehicles' positions, front lengths and half widths, and yields the
    // pushed-out position as well as the side it lies on.
    const PushOut out =
        TrafficHit::Resolve({GetPosition(), settings.frontLength, settings.halfWidth, tm.GetPosX(),
                             tm.GetPosZ(), tm.settings.frontLength, tm.settings.halfWidth});
    vehicleHitLocation = out.location;
    // Indexed by the value of BikeHitPosition, so the order here must match that enum: Back is 2
    // and gives "Back". A new enum value needs a name at the same place.
    static constexpr const char* kLocations[] = {"Left", "Right", "Back", "Front", "None"};
    GameEvents::Raise("traffic_hit", {{"location", kLocations[static_cast<int>(out.location)]}});
    GetTransform().SetPosition(out.position);
    // the frame update restores the position it remembered; remember the pushed-out one
    lastLocalPos = GetTransform().LocalPosition();
    StartRoutine(StartBlinking());
    EndWheeling();
}

// Shows and hides the bike by game time, then hands the run back as Running. Steps 1, 3, 5 and so
// on to 13 hide it, which gives seven blinks; step 14 shows it and leaves the loop.
engine::Routine BikeController::StartBlinking() {
    bool visible = false;
    int count = 1;
    co_await engine::WaitSeconds{blinkStep};
    while (true) {
        // While the run is Finished the bike stays shown, whatever the blink phase. The state is
        // read at each step, so blinking appears or stops as soon as it changes.
        SetRenderersVisible(visible || *Krel_GamePlayHandler::gameState == GameState::Finished);
        if (count > blinkSteps) break;
        visible = !visible;
        ++count;
        co_await engine::WaitSeconds{blinkStep};
    }
    co_await engine::WaitSeconds{blinkStep};
    SetRenderersVisible(true);
    Krel_GamePlayHandler::gameState = GameState::Running;
}

// The wheelie is ended and its angle zeroed in both cases. Position, camera and crash flag are
// touched only after a crash, and speed, gear and engine only when not resuming.
void BikeController::ResetBike(bool isResuming) {
    EndWheeling();
    curWheelieValue = 0;
    SetRenderersVisible(true);
    if (isCrashed) {
        glm::vec3 p = GetTransform().Position();
        // Only a bike more than 7 m from the centre is moved: at x = 8 it returns to 1.75, at x =
        // -6 it stays. Its z is kept, so no distance is lost.
        if (std::fabs(p.x) > strayLimit) {
            p.x = respawnX;
            GetTransform().SetPosition(p);
        }
        // Taken after the possible move, because the frame update restores the remembered position
        // and would otherwise carry the bike back off the road.
        lastLocalPos = GetTransform().LocalPosition();
        if (CameraFollow* follow = GetComponent<CameraFollow>()) follow->Reset();
        isCrashed = false;
    }
    if (isResuming) return;
    // Index 2 is the lowest driving gear, shown to the player as gear 1.
    curGear = 2;
    curSpeed = baseSpeed;
    curRpm = settings.engine.MinEngineRPM;
    // The next speed update pushes with the torque of the last engine update, so torque left from
    // before the stall must not survive the reset.
    mEngineInertialTorque = mEngineDampingTorque = mEngineEngineRadDiff = 0;
    mEngineProducedTorque = mRpmForInternalUsage = 0;
    StartRoutine(StartBlinking());
}

void BikeController::CareerModeCrash() {
    SetRenderersVisible(true);
    // Running has to be set before the blinking starts, since StartBlinking keeps the bike
    // steadily visible while the run is Finished.
    Krel_GamePlayHandler::gameState = GameState::Running;
    ShowCrashPanel(false);
    isCrashed = false;
    // Crash left the speed at 0. Position and gear are not reset here, so the ride goes on from
    // the place of the crash.
    curSpeed = baseSpeed;
    if (CameraCrashEffect* effect = CrashEffect()) effect->ResetCam();
    StartRoutine(StartBlinking());
}

void BikeController::StopGame() {
    // Cleared so that a pedal or steering input held at the moment of stopping does not still act
    // after ResumeGame.
    MobileInputHandler::horizontalInput = 0.0f;
    MobileInputHandler::gasPressed = false;
    MobileInputHandler::brakePressed = false;
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopBikeSound();
        sound->StopTicking();
        if (sound->bikeSource) sound->bikeSource->SetVolume(0.0f);
    }
    Krel_GamePlayHandler::gameState = GameState::Finished;
    if (Krel_GamePlayHandler* flow = Krel_GamePlayHandler::Instance()) flow->SetGameStarted(false);
    // Only the current speed is zeroed; the last-frame speed that traffic and scoring read keeps
    // its value.
    curSpeed = 0;
    if (Krel_TrafficPooling* pool = Krel_TrafficPooling::Instance())
        pool->TrafficSoundsState(false);
    Krel_GamePlayHandler* flow = Krel_GamePlayHandler::Instance();
    if (CameraShaker* shaker = flow ? flow->cameraShaker.Get() : nullptr) shaker->StopShake();
    // only the bike's own frame and physics-step work stop; its trigger volume (another
    // component) stays live, so contacts still reach PlayerCollider
    SetEnabled(false);
}

// Undoes StopGame, but the ride restarts at base speed, not at the speed before the stop, and the
// ticking sound is not restarted. The crash flag is left alone; clearing it is up to ResetBike or
// CareerModeCrash.
void BikeController::ResumeGame() {
    SetEnabled(true);
    if (Krel_GamePlayHandler* flow = Krel_GamePlayHandler::Instance()) flow->SetGameStarted(true);
    Krel_GamePlayHandler::gameState = GameState::Running;
    if (SoundManager* sound = SoundManager::Instance()) {
        if (sound->bikeSource) sound->bikeSource->SetVolume(1.0f);
        sound->PlayBikeIdle();
    }
    if (Krel_TrafficPooling* pool = Krel_TrafficPooling::Instance()) pool->TrafficSoundsState(true);
    curSpeed = baseSpeed;
}

}  // namespace game
