#pragma once
// The player's motorbike. It always travels along +z; steering only moves it sideways while the
// model leans. Speed is one scalar in m/s, never below baseSpeed while riding: throttle raises it
// through the engine and gear model, the brake, drag and coasting lower it, and the road edges cut
// it (touching an edge above half the top speed crashes).
//
// Sections: authored tuning (motion, engine, indicators); running state (motion, engine, wheelie);
// reads for other parts; operations; lifecycle; the per-frame steps.
//
// The frame update runs in a fixed order: run over, restore, re-arm, road edges, tilt effect,
// speed, gears and engine, hit timer, lean, move, clamp, remember, wheelie, orientation,
// handlebar, stall, indicators and sound state.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/rider/BikeHitPosition.h"
#include "game/rider/GearType.h"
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

    // ---- authored: motion ----
    bool hasHeadlight = true;
    engine::Ref<engine::SceneObject> headLight;
    float motorRotationDamping = 20;   ///< 1/s, how fast the lean follows its target
    float halfWidth = 2;               ///< m, for the road edges and traffic hits
    float frontLength = 17;            ///< m, origin to front, for traffic hits
    float leftEnvLimit = -9;           ///< m, x of the left road limit
    float rightEnvLimit = 9;           ///< m, x of the right road limit
    bool rotateHandleAroundZ = false;  ///< the handlebar turns about its local z axis
    engine::Ref<engine::SceneObject> handleWheelTrans;
    engine::Ref<engine::Animator> leftHandAnimator;
    engine::Ref<engine::Animator> rightHandAnimator;
    engine::Ref<engine::SceneObject> COM;  ///< scoring's reference point
    engine::Ref<PlayerBikeProperties> playerBikeProperties;
    float coastDecel = 10;  ///< m/s^2 without throttle

    // ---- authored: engine ----
    GearType gearType = GearType::Auto;
    /// Ratios by gear index; 0 and 1 are not driving gears.
    std::vector<float> GearRatio;
    float MaxEngineRPM = 12000;
    float MinEngineRPM = 1000;
    float MaxEngineTorque = 120;
    float EngineTorqueConstant = 30;
    float EngineFriction = 0.2f;
    float FinalGearRatio = 5.5f;
    float GearRpmRatio = 0.5f;
    float mSpeedTorqueCoeff = 0.00017f;

    // ---- authored: indicators (all optional) ----
    bool hasAnalogSpeedIndicator = false;
    engine::Ref<engine::SceneObject> analogSpeedIndicator;
    float maxAnalogSpeedIndicatorValue = 240;
    float analogSpeedIndicatorAngleAtZero = 0;   ///< degrees
    float analogSpeedIndicatorAngleAtMax = 270;  ///< degrees
    bool isAnalogSpeedIndicatorMph = false;
    bool hasAnalogRpmIndicator = false;
    engine::Ref<engine::SceneObject> analogRpmIndicator;
    float maxAnalogRpmIndicatorValue = 12000;
    float analogRpmIndicatorAngleAtZero = 0;
    float analogRpmIndicatorAngleAtMax = 270;
    bool hasDigitalSpeedIndicator = false;
    engine::Ref<engine::Text> digitalSpeedIndicatorText;
    bool hasDigitalRpmIndicator = false;
    engine::Ref<engine::Text> digitalRpmIndicatorText;

    // ---- running: motion ----
    float curStrafe = 0;  ///< m moved sideways in the last frame
    float curSpeed = 8;   ///< m/s
    float baseSpeed = 8;  ///< m/s
    float maxSpeed = 40;
    float maxAcceleration = 40;
    float handling = 100;
    float braking = 40;
    float curMotorRotation = 0;  ///< lean; sideways speed is 0.8 x this
    float curTiltEffectOnSpeed = 0;
    float vertical = 0;  ///< 1 accelerating, -1 braking, 0 neither
    bool isCrashed = false;
    bool canPlayHit = true;  ///< an edge impact may be taken
    bool hasHitVehicle = false;
    BikeHitPosition vehicleHitLocation = BikeHitPosition::Back;
    float vehicleHitTimer = 0;
    float quarterWidth = 1;  ///< depth of the edge zone, m
    glm::vec3 lastLocalPos{0.0f};
    bool isScrapingLeft = false;
    bool isScrapingRight = false;
    bool oldGasPressed = false;
    bool oldBrakePressed = false;
    int laneId = 0;  ///< 0 inner lane, 1 outer lane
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
    float num = 0;
    float num2 = 0;
    int gear = 0;

    // ---- running: wheelie ----
    WheelingState wheelieState = WheelingState::Charging;
    bool isWheelingRight = false;
    float curWheelieValue = 0;   ///< degrees of pitch-up
    float curWheelieCharge = 0;  ///< 0 to 1
    float elapsedWheelieFallTime = 0;

    // ---- reads ----
    float GetSpeedMs() const { return curSpeed; }
    float GetSpeedKmh() const { return curSpeed * 3.6f; }
    float GetMaxSpeed() const { return maxSpeed; }
    float GetBaseSpeed() const { return baseSpeed; }
    glm::vec3 GetPosition() const;
    float GetPosX() const { return GetPosition().x; }
    float GetPosZ() const { return GetPosition().z; }
    float GetHalfWidth() const { return halfWidth; }
    float GetFrontLength() const { return frontLength; }
    /// The steering input, -1 to 1.
    float GetHorizontal() const;
    float GetVertical() const { return vertical; }
    float GetStrafe() const { return curStrafe; }
    bool GetIfCrashed() const { return isCrashed; }
    float GetWheelRotation() const { return curSpeed * 6 * 2.5f; }
    static float KmhToMph(float val) { return val * 0.621371f; }
    int GetGear() const { return curGear - 1; }
    float GetRpm() const { return curRpm; }
    static float RpmToRds(float rpm) { return rpm * 0.1047197f; }
    static float RdsToRpm(float rds) { return rds * 9.5493f; }
    WheelingState GetWheelieState() const { return wheelieState; }
    float GetCurrentWheelingValue() const { return curWheelieValue; }
    bool GetIfWheelingRight() const { return isWheelingRight; }

    /// The performance of `bike` at upgrade `level` with this controller's engine constants.
    BikePerformance DerivePerformance(const PlayerBike& bike, int level) const;
    /// Speed shown by a digital readout: km/h rounded to the nearest whole number, ties to even.
    static int DigitalSpeed(float speedKmh);
    /// The automatic gear choice at the current speed: the lowest gear that keeps the engine
    /// below MaxEngineRPM - 100 (the top gear only when the one below would exceed it). 0 when
    /// the bike nearly stands and no gear is chosen. Updates num, num2 and gear.
    int ChooseGear();
    /// The engine speed the engaged gear gives at the current road speed, before smoothing.
    float TargetRpm() const;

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
    /// Hands the speeds to the traffic, which drives by them.
    void ShareSpeedsWithTraffic() const;
    void UpdateLane();
    void SetRenderersVisible(bool visible);
    float CurrentGearRatio() const;
    engine::Routine ClutchPause();
    engine::Routine PrepareWheelie();
};

}  // namespace game
