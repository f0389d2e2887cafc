#pragma once
// The player's motorbike. It always travels along +z; steering only moves it sideways while the
// model leans. Speed is one scalar in m/s, never below baseSpeed while riding: throttle raises it
// through the engine and gear model, the brake, drag and coasting lower it, and the road edges cut
// it (touching an edge above half the top speed crashes).
//
// Sections: the authored settings (BikeSettings) and scene references; reads for other parts;
// operations; the one test access; lifecycle; the per-frame steps; running state, which only the
// controller writes.
//
// The frame update runs in a fixed order: run over, restore, re-arm, road edges, tilt effect,
// speed, gears and engine, hit timer, lean, move, clamp, remember, wheelie, orientation,
// handlebar, stall, indicators and sound state.

#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/rider/BikeHitPosition.h"
#include "game/rider/BikeSettings.h"
#include "game/rider/WheelingState.h"

namespace engine {
class Animator;
class MeshRenderer;
class Text;
}  // namespace engine

namespace game {

struct PlayerBike;
class PlayerBikeProperties;
class Krel_TrafficCar;

/// The performance a bike's record gives at an upgrade level.
struct BikePerformance {
    float maxSpeed = 40;         ///< m/s
    float maxAcceleration = 40;  ///< acceleration scale
    float handling = 100;        ///< steering response
    float braking = 40;          ///< m/s^2
};

class BikeController : public engine::Component {
  public:
    enum class SoundState { None = 0, Idle = 1, Accelerating = 2 };

    BikeController() = default;
    explicit BikeController(BikeSettings bikeSettings) : settings(std::move(bikeSettings)) {}

    // ---- authored ----
    /// Tuning; read at creation and every frame, so set it before the bike is switched on.
    BikeSettings settings;
    // scene references, set by the bike template; all optional but playerBikeProperties
    engine::Ref<engine::SceneObject> headLight;
    engine::Ref<engine::SceneObject> handleWheelTrans;
    engine::Ref<engine::Animator> leftHandAnimator;
    engine::Ref<engine::Animator> rightHandAnimator;
    engine::Ref<engine::SceneObject> COM;  ///< scoring's reference point
    engine::Ref<PlayerBikeProperties> playerBikeProperties;
    engine::Ref<engine::SceneObject> analogSpeedIndicator;  ///< turned about its local y axis
    engine::Ref<engine::SceneObject> analogRpmIndicator;
    engine::Ref<engine::Text> digitalSpeedIndicatorText;
    engine::Ref<engine::Text> digitalRpmIndicatorText;

    // ---- reads: motion ----
    float GetSpeedMs() const { return curSpeed; }
    float GetSpeedKmh() const { return curSpeed * 3.6f; }
    float GetMaxSpeed() const { return maxSpeed; }
    float GetBaseSpeed() const { return baseSpeed; }
    /// The speed and base speed, m/s, as the bike's last frame left them: what traffic and
    /// scoring drive by. They hold still while the bike's frame work is stopped (a crash, a
    /// revive offer), whatever the speed is set to meanwhile.
    float GetLastFrameSpeedMs() const { return lastFrameSpeed; }
    float GetLastFrameBaseSpeed() const { return lastFrameBaseSpeed; }
    glm::vec3 GetPosition() const;
    float GetPosX() const { return GetPosition().x; }
    float GetPosZ() const { return GetPosition().z; }
    float GetHalfWidth() const { return settings.halfWidth; }
    float GetFrontLength() const { return settings.frontLength; }
    /// Depth of the edge zone at each road limit, m: half the half width.
    float GetQuarterWidth() const { return quarterWidth; }
    /// The steering input, -1 to 1.
    float GetHorizontal() const;
    /// The last pedal state: 1 accelerating, -1 braking, 0 neither.
    float GetVertical() const { return vertical; }
    float GetStrafe() const { return curStrafe; }
    /// The lean; sideways speed is 0.8 x this.
    float GetMotorRotation() const { return curMotorRotation; }
    /// The share of the throttle's push left by this frame's steering, 0 to 1.
    float GetTiltEffectOnSpeed() const { return curTiltEffectOnSpeed; }
    bool GetIfCrashed() const { return isCrashed; }
    /// An edge impact may be taken: false from an impact until the bike is back well inside.
    bool CanPlayHit() const { return canPlayHit; }
    bool IsScrapingLeft() const { return isScrapingLeft; }
    bool IsScrapingRight() const { return isScrapingRight; }
    /// A traffic hit happened less than 0.5 s ago.
    bool HasHitVehicle() const { return hasHitVehicle; }
    BikeHitPosition GetVehicleHitLocation() const { return vehicleHitLocation; }
    /// 0 inner lane, 1 outer lane, as of the last physics step.
    int GetLaneId() const { return laneId; }
    bool IsOnOppositeLane() const { return isOnOppositeLane; }
    float GetWheelRotation() const { return WheelRotation(curSpeed); }
    /// The wheel spin figure of road speed `speedMs`; the gear logic uses it too.
    static float WheelRotation(float speedMs) { return speedMs * 6 * 2.5f; }
    static float KmhToMph(float val) { return val * 0.621371f; }

    // ---- reads: engine ----
    /// The gear number shown to the player.
    int GetGear() const { return curGear - 1; }
    /// The engaged gear's index in settings.engine.GearRatio.
    int GetGearIndex() const { return curGear; }
    float GetRpm() const { return curRpm; }
    /// The torque of the last engine update, which the next speed update pushes with.
    float GetProducedTorque() const { return mEngineProducedTorque; }
    /// A gear change's clutch pause is running.
    bool IsChangingGear() const { return changingGear; }
    static float RpmToRds(float rpm) { return rpm * 0.1047197f; }
    static float RdsToRpm(float rds) { return rds * 9.5493f; }

    // ---- reads: wheelie ----
    WheelingState GetWheelieState() const { return wheelieState; }
    float GetCurrentWheelingValue() const { return curWheelieValue; }
    float GetWheelieCharge() const { return curWheelieCharge; }
    bool GetIfWheelingRight() const { return isWheelingRight; }

    /// The performance of `bike` at upgrade `level` with this controller's engine constants.
    BikePerformance DerivePerformance(const PlayerBike& bike, int level) const;
    /// Speed shown by a digital readout: km/h rounded to the nearest whole number, ties to even.
    static int DigitalSpeed(float speedKmh);
    /// The automatic gear choice of `engine` at road speed `speedMs`: the lowest gear index that
    /// keeps the engine below MaxEngineRPM - 100 (the top gear only when the one below would
    /// exceed it). 0 when the bike nearly stands and no gear is chosen.
    static int ChooseGear(const BikeEngine& engine, float speedMs);
    /// The engine speed gear index `gearIndex` of `engine` gives at road speed `speedMs`, before
    /// smoothing.
    static float TargetRpm(const BikeEngine& engine, int gearIndex, float speedMs);

    // ---- operations ----
    /// Requests a wheelie: only when Charged and edge impacts are armed.
    void StartWheeling();
    /// Releases a wheelie; also the cancellation used by scrapes, hits, crashes and the run's end.
    void EndWheeling();
    void GearUpShift() { GearShifting(curGear + 1); }
    void GearDownShift() { GearShifting(curGear - 1); }
    /// Requests a gear index; out-of-range requests are ignored.
    void GearShifting(int requested);
    // crashes, traffic hits and recovery (BikeControllerCrash.cpp)
    /// The bike is down: engine off, run Finished, crash panel, the mode's crash handling, the
    /// bike hidden. Nothing when already crashed.
    void Crash();
    /// A touch at or below a third of the top speed: the car's speed less 0.4 x speedDecrease,
    /// the bike pushed just clear of the car, hit-locked for 0.5 s and blinking.
    void HitTrafficSlowly(Krel_TrafficCar& tm, float speedDecrease);
    /// Back on the road after a stall (isResuming false: base speed, gear 2, blinking); a crashed
    /// bike far off the road comes back at x = 1.75.
    void ResetBike(bool isResuming);
    /// Seven blinks of 0.24 s, then the run is Running again.
    engine::Routine StartBlinking();
    /// The career revive: visible, Running, crash panel hidden, base speed, blinking.
    void CareerModeCrash();
    /// Pause, revive offers and level end: inputs and sounds off, run Finished, the bike's frame
    /// and physics-step work disabled (its trigger volume stays live).
    void StopGame();
    void ResumeGame();

    // ---- test access ----
    /// Tests only: the bike goes on at exactly `speed` m/s, as riding only approaches a speed.
    /// For the thresholds (an edge or a car touched at exactly half or a third of the top speed)
    /// and for the parts that read the speed; the game never sets the speed from outside.
    void SetSpeedForTest(float speed) { curSpeed = lastFrameSpeed = speed; }

    // ---- lifecycle ----
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

  private:
    bool RunOver(float dt);
    bool RoadEdges(float h);
    void TakeEdgeImpact(bool right);
    void UpdateSpeed(bool gas, bool brake, float dt);
    void GearLogic();
    void UpdateEngine(bool gas, float dt);
    void UpdateHitTimer(float dt);
    void Lean(float h, float dt);
    void Move(float dt);
    void UpdateWheelie(float dt);
    void Orient();
    void TurnHandlebar(float h, float dt);
    void UpdateIndicators();
    void UpdateSoundState(bool gas, bool brake);
    void UpdateLane();
    void RememberFrameSpeeds();
    void SetRenderersVisible(bool visible);
    float CurrentGearRatio() const;
    engine::Routine ClutchPause();
    engine::Routine PrepareWheelie();

    // ---- running: motion ----
    float curStrafe = 0;           ///< m moved sideways in the last frame
    float curSpeed = 8;            ///< m/s
    float baseSpeed = 8;           ///< m/s
    float lastFrameSpeed = 8;      ///< m/s, curSpeed at the end of the last frame
    float lastFrameBaseSpeed = 8;  ///< m/s
    float maxSpeed = 40;           ///< m/s, derived at start
    float maxAcceleration = 40;
    float handling = 100;
    float braking = 40;  ///< m/s^2
    float curMotorRotation = 0;
    float curTiltEffectOnSpeed = 0;
    float vertical = 0;
    bool isCrashed = false;
    bool canPlayHit = true;
    bool hasHitVehicle = false;
    BikeHitPosition vehicleHitLocation = BikeHitPosition::Back;
    float vehicleHitTimer = 0;  ///< s since the last traffic hit
    float quarterWidth = 1;     ///< m
    glm::vec3 lastLocalPos{0.0f};
    bool isScrapingLeft = false;
    bool isScrapingRight = false;
    bool oldGasPressed = false;
    bool oldBrakePressed = false;
    int laneId = 0;
    bool isOnOppositeLane = false;
    float handleRotateAmount = 0;  ///< degrees
    std::vector<engine::Ref<engine::MeshRenderer>> allRenderers;
    float xPos = 0;
    SoundState currentSoundState = SoundState::None;

    // ---- running: engine ----
    float speedValue = 0;
    float speedRatio = 0;
    float speedAngle = 0;
    int curGear = 2;
    float curRpm = 0;
    float prevRpm = 0;
    bool changingGear = false;
    bool handlingChangingGear = false;
    float mEngineInertialTorque = 0;
    float mEngineDampingTorque = 0;
    float mEngineEngineRadDiff = 0;
    float mEngineProducedTorque = 0;
    float mRpmForInternalUsage = 0;
    bool mClutchEffect = false;
    bool mClutchRpmSmooth = false;
    int gear = 0;  ///< the automatic gear choice's last pick

    // ---- running: wheelie ----
    WheelingState wheelieState = WheelingState::Charging;
    bool isWheelingRight = false;
    float curWheelieValue = 0;   ///< degrees of pitch-up
    float curWheelieCharge = 0;  ///< 0 to 1
    float elapsedWheelieFallTime = 0;
};

}  // namespace game
