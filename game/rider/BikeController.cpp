/*
 * Simulates the player's bike: each frame turns steering, gas and brake into speed, gear, engine
 * revs, lean and position, then updates the gauges and sounds. OnCreate sets the starting state
 * and OnStart replaces the default performance with figures from the bike's stats and upgrade
 * level. OnFrame runs its steps in a fixed order, because they hand values on through members:
 * speed picks the gear, gear and speed give the revs, and the resulting torque drives the next
 * frame's speed. The physics step handles the hand animations and lane position. Gear changes and
 * wheelie starts finish in routines that share flags with the frame steps.
 */
#include "game/rider/BikeController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameEvents.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/MobileInputHandler.h"
#include "game/rider/PlayerBikeProperties.h"

namespace game {

namespace {

float Lerp(float a, float b, float t) {
    // Clamping t keeps a long frame from overshooting: a damping of 10 over 0.2 s would give t =
    // 2, but lands exactly on b.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

constexpr float edgeImpactLoss = 5.2f;  // m/s taken by one edge impact
constexpr float dragDecel = 1.2f;       // m/s^2
constexpr float stallSpeed = 1.2f;      // m/s
constexpr float clutchPause = 0.05f;    // s of game time

void RaiseEdgeHit(bool right, float speed) {
    GameEvents::Raise("edge_hit",
                      {{"side", right ? "Right" : "Left"}, {"speed", static_cast<double>(speed)}});
}

// The ratio of gear index `index`; 0 for an index the gearbox does not have.
float RatioAt(const BikeEngine& engine, int index) {
    // The sign is tested before the cast, since a negative index would become a huge size_t.
    const bool known = index >= 0 && static_cast<size_t>(index) < engine.GearRatio.size();
    return known ? engine.GearRatio[static_cast<size_t>(index)] : 0.0f;
}

}  // namespace

// ---- reads and pure figures ----

glm::vec3 BikeController::GetPosition() const {
    return GetTransform().Position();
}

float BikeController::GetHorizontal() const {
    return MobileInputHandler::horizontalInput;
}

BikePerformance BikeController::DerivePerformance(const PlayerBike& bike, int level) const {
    // One rating lifts all three stats. With an increment of 10, level 2 adds 20; a powerBase of
    // 100 then gives maxSpeed (120 * 0.9 + 84) * 0.4 = 76.8 m/s. Acceleration is derived from
    // maxSpeed, so it grows along with it.
    const float rating = bike.perUpgradeIncrement * static_cast<float>(level);
    BikePerformance p;
    p.maxSpeed = ((bike.powerBase + rating) * 0.9f + 84) * 0.4f;
    p.maxAcceleration = settings.engine.FinalGearRatio * settings.engine.EngineTorqueConstant *
                        settings.engine.mSpeedTorqueCoeff * p.maxSpeed / 140;
    p.handling = (bike.handlingBase + rating) * 5 + 300;
    p.braking = ((bike.brakingBase + rating) * 0.55f + 12) * 0.4f;
    return p;
}

int BikeController::DigitalSpeed(float speedKmh) {
    // In the default rounding mode ties go to the even number, so 72.5 shows as 72 and 73.5 as 74.
    return static_cast<int>(std::nearbyint(speedKmh));
}

float BikeController::CurrentGearRatio() const {
    return RatioAt(settings.engine, curGear);
}

// ---- lifecycle ----

void BikeController::OnCreate() {
    isCrashed = false;
    // OnFrame begins by writing this position back, so it must hold the spawn point before the
    // first frame.
    lastLocalPos = GetTransform().LocalPosition();
    wheelieState = WheelingState::Charging;
    oldGasPressed = oldBrakePressed = false;
    allRenderers.clear();
    for (engine::MeshRenderer* r : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        allRenderers.emplace_back(r);
    curSpeed = baseSpeed = settings.startSpeed;
    // the traffic pool hands the base speed to its cars before this bike's first frame
    RememberFrameSpeeds();
    quarterWidth = settings.halfWidth * 0.5f;
    isScrapingLeft = isScrapingRight = false;
    curRpm = settings.engine.MinEngineRPM;
    if (!playerBikeProperties) playerBikeProperties = GetComponent<PlayerBikeProperties>();
    if (settings.engine.GearRatio.size() < 3)
        engine::Log::Error("rider",
                           "BikeController on \"{}\" has {} gear ratios; it needs at least one "
                           "driving gear at index 2 and will not accelerate.",
                           GetObject().Name(), settings.engine.GearRatio.size());
}

void BikeController::OnStart() {
    if (!playerBikeProperties) {
        engine::Log::Error("rider",
                           "BikeController on \"{}\" has no PlayerBikeProperties; it keeps the "
                           "fresh controller's performance.",
                           GetObject().Name());
        return;
    }
    const PlayerBike& bike = playerBikeProperties->playerBike;
    const BikePerformance p = DerivePerformance(bike, bike.StoredUpgradeLevel());
    maxSpeed = p.maxSpeed;
    maxAcceleration = p.maxAcceleration;
    handling = p.handling;
    braking = p.braking;
}

void BikeController::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    const float h = MobileInputHandler::horizontalInput;
    const bool gas = MobileInputHandler::gasPressed;
    const bool brake = MobileInputHandler::brakePressed;

    if (RunOver(dt)) return;
    // Returns to the position the last frame ended with, so a displacement from elsewhere, such as
    // a physics push, does not add up. Anything that moves the bike on purpose has to update
    // lastLocalPos too.
    GetTransform().SetLocalPosition(lastLocalPos);
    isScrapingLeft = isScrapingRight = false;
    const float x = GetPosition().x;
    // Rearms the edge impact only well inside the road. With a right limit of 6 and a halfWidth of
    // 0.5, contact starts beyond 5.75 but rearming waits for x below 5, so riding along the edge
    // does not count as repeated impacts.
    if (!canPlayHit && x < settings.rightEnvLimit - 2 * settings.halfWidth &&
        x > settings.leftEnvLimit + 2 * settings.halfWidth)
        canPlayHit = true;
    // True only after a crash, which skips the rest of the frame; a mere scrape goes on.
    if (RoadEdges(h)) return;
    // Steering weakens the engine's push, more so at speed: at 40 m/s with full steering it is 1 -
    // 0.5 = 0.5, and from 80 m/s nothing is left.
    curTiltEffectOnSpeed = 1 - std::min(curSpeed * 0.005f * 2.5f, 1.0f) * std::fabs(h);
    UpdateSpeed(gas, brake, dt);
    GearLogic();
    UpdateEngine(gas, dt);
    UpdateHitTimer(dt);
    Lean(h, dt);
    Move(dt);
    // Taken after Move so that the next frame starts from the new place.
    lastLocalPos = GetTransform().LocalPosition();
    UpdateWheelie(dt);
    Orient();
    TurnHandlebar(h, dt);
    if (curSpeed < stallSpeed) {
        GameEvents::Raise("stall_reset", {{"speed", static_cast<double>(curSpeed)}});
        isCrashed = true;
        ResetBike(false);
    }
    UpdateIndicators();
    UpdateSoundState(gas, brake);
    // Comes last, so the remembered pair describes the completed frame, after edge losses and
    // acceleration.
    RememberFrameSpeeds();
}

void BikeController::RememberFrameSpeeds() {
    lastFrameSpeed = curSpeed;
    lastFrameBaseSpeed = baseSpeed;
}

void BikeController::OnPhysicsStep() {
    if (*Krel_GamePlayHandler::gameState == GameState::Finished) return;
    const bool gas = MobileInputHandler::gasPressed;
    const bool brake = MobileInputHandler::brakePressed;
    if (gas != oldGasPressed && rightHandAnimator) rightHandAnimator->SetBool("throttle", gas);
    // The throttle pose follows both press and release, while the brake trigger fires on a press
    // only. Inputs are compared between physics steps, so a tap that begins and ends between two
    // steps goes unseen.
    if (brake != oldBrakePressed && brake && rightHandAnimator)
        rightHandAnimator->SetTrigger("brake");
    oldGasPressed = gas;
    oldBrakePressed = brake;
    UpdateLane();
}

// ---- frame steps ----

bool BikeController::RunOver(float dt) {
    if (*Krel_GamePlayHandler::gameState != GameState::Finished) return false;
    // After the finish a crashed bike only lets its revs fall, by 10000 rpm per second, down to
    // idle. One that is still upright drops its wheelie and runs through the normal frame.
    if (isCrashed) {
        curRpm = std::max(settings.engine.MinEngineRPM, curRpm - 10000 * dt);
        return true;
    }
    EndWheeling();
    return false;
}

bool BikeController::RoadEdges(float h) {
    engine::Transform& t = GetTransform();
    const glm::vec3 p = t.Position();
    const bool right = p.x > settings.rightEnvLimit - quarterWidth;
    const bool left = !right && p.x < settings.leftEnvLimit + quarterWidth;
    if (right || left) {
        // Above half of maxSpeed an edge is a crash; at or below it the bike is put back on the
        // border and loses some speed. The event goes out before Crash so that it carries the
        // speed of the impact.
        if (curSpeed > 0.5f * maxSpeed) {
            RaiseEdgeHit(right, curSpeed);
            Crash();
            return true;
        }
        EndWheeling();
        t.SetPosition(
            {right ? settings.rightEnvLimit - quarterWidth : settings.leftEnvLimit + quarterWidth,
             0, p.z});
        TakeEdgeImpact(right);
        // Scraping needs steering into the edge, not just contact; steering away or straight is
        // silent.
        isScrapingRight = right && h > 0;
        isScrapingLeft = left && h < 0;
    }
    if (isScrapingLeft || isScrapingRight) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayScrape();
    }
    return false;
}

void BikeController::TakeEdgeImpact(bool right) {
    // Closes until OnFrame rearms it, giving one impact per visit to the edge. While it is closed,
    // UpdateSpeed also ignores the gas and StartWheeling refuses.
    if (!canPlayHit) return;
    RaiseEdgeHit(right, curSpeed);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySlowHit();
    canPlayHit = false;
    // 20 m/s drops to 14.8, or to 15 if baseSpeed is 15.
    curSpeed = std::max(baseSpeed, curSpeed - edgeImpactLoss);
}

void BikeController::UpdateSpeed(bool gas, bool brake, float dt) {
    const bool wheeling = wheelieState == WheelingState::Wheeling;
    // Brake wins over gas while the bike is above baseSpeed. At baseSpeed a held brake has nothing
    // to take, and the gas branch can run. A wheelie leaves a tenth of the braking.
    if (brake && curSpeed > baseSpeed) {
        vertical = -1;
        curSpeed = std::max(baseSpeed, curSpeed - braking * dt * (wheeling ? 0.1f : 1.0f));
    } else if (gas && !changingGear && canPlayHit && !hasHitVehicle) {
        // mEngineProducedTorque is still the previous frame's, since UpdateEngine runs after this
        // step. An index without a ratio gives 0, so there is no push.
        const float push = mEngineProducedTorque * CurrentGearRatio() * maxAcceleration * dt *
                           curTiltEffectOnSpeed * (wheeling ? 2.5f : 1.0f);
        // The push fades as speed rises but keeps 30% at maxSpeed, which is why the next line has
        // to cap it.
        curSpeed += (1 - 0.7f * curSpeed / maxSpeed) * push;
        curSpeed = std::min(curSpeed, maxSpeed);
        vertical = 1;
    } else {
        vertical = 0;
    }
    if (curSpeed > baseSpeed && !changingGear)
        curSpeed = std::max(baseSpeed, curSpeed - dragDecel * dt);
    // Coasting comes on top of drag. The max also lifts a slower bike up to baseSpeed once the gas
    // is released.
    if (!gas) curSpeed = std::max(baseSpeed, curSpeed - settings.coastDecel * dt);
}

void BikeController::GearShifting(int requested) {
    if (requested < 2 || requested >= static_cast<int>(settings.engine.GearRatio.size())) return;
    // Set before the same-gear test, so even a request for the current gear makes UpdateEngine
    // ease the revs.
    mClutchEffect = true;
    if (requested == curGear) return;
    curGear = requested;
    changingGear = true;
    if (leftHandAnimator) leftHandAnimator->SetTrigger("activateClutch");
}

engine::Routine BikeController::ClutchPause() {
    co_await engine::WaitSeconds{clutchPause};
    // Both flags clear together: the first lets speed, revs and gear choice resume, the second
    // lets the next change start its own pause.
    changingGear = false;
    handlingChangingGear = false;
}

void BikeController::GearLogic() {
    if (changingGear) {
        // A change spans several frames, but only the first of them may start the pause; without
        // this flag every frame would start another routine.
        if (!handlingChangingGear) {
            handlingChangingGear = true;
            StartRoutine(ClutchPause());
        }
        return;
    }
    if (curGear < 2) return;
    const int chosen = ChooseGear(settings.engine, curSpeed);
    // 0 means the bike is too slow to judge, and the current gear stays.
    if (chosen == 0) return;
    gear = chosen;
    if (settings.gearType == GearType::Auto) GearShifting(gear);
}

int BikeController::ChooseGear(const BikeEngine& engine, float speedMs) {
    const std::vector<float>& ratios = engine.GearRatio;
    // Revs per unit of gear ratio at this speed. The early return below also keeps a value near
    // zero out of the division.
    const float num = engine.GearRpmRatio * engine.FinalGearRatio * WheelRotation(speedMs);
    if (num <= 10) return 0;
    // The largest ratio that stays 100 rpm under the limit. The loop looks from the top for the
    // first gear above it and takes the next one up. With ratios 3, 2, 1.5 and 1 from index 2, a
    // maximum of 8100 and num = 3200, the bound is 2.5; only index 2 exceeds it, so gear 3 is
    // chosen. Starting at size - 2 keeps i + 1 within the table.
    const float num2 = (engine.MaxEngineRPM - 100) / num;
    for (int i = static_cast<int>(ratios.size()) - 2; i >= 2; --i)
        if (ratios[static_cast<size_t>(i)] > num2) return i + 1;
    return 2;
}

float BikeController::TargetRpm(const BikeEngine& engine, int gearIndex, float speedMs) {
    return WheelRotation(speedMs) * RatioAt(engine, gearIndex) * engine.FinalGearRatio * 0.5f;
}

void BikeController::UpdateEngine(bool gas, float dt) {
    // During a change revs and torque hold their last values.
    if (changingGear) return;
    const float target = TargetRpm(settings.engine, curGear, curSpeed);
    float rpm = target;
    // A jump of 1000 rpm or more, or a clutch request, starts easing, which goes on until the gap
    // is under 50. From 4000 towards 7000 with dt = 0.02, a frame covers a fifth of the gap and
    // reaches 4600.
    if (std::fabs(target - mRpmForInternalUsage) >= 1000 || mClutchRpmSmooth || mClutchEffect) {
        mRpmForInternalUsage += (target - mRpmForInternalUsage) * std::clamp(10 * dt, 0.0f, 1.0f);
        mClutchRpmSmooth = true;
        if (std::fabs(target - mRpmForInternalUsage) < 50) mClutchRpmSmooth = mClutchEffect = false;
        rpm = mRpmForInternalUsage;
    } else {
        mRpmForInternalUsage = target;
    }
    const bool manual = settings.gearType == GearType::Manual;
    curRpm = std::clamp(rpm, settings.engine.MinEngineRPM,
                        manual ? settings.engine.MaxEngineRPM - 100 : settings.engine.MaxEngineRPM);
    mEngineEngineRadDiff = std::clamp(RpmToRds(curRpm - prevRpm), -10.0f, 10.0f);
    // Within 20 rpm of idle the engine has no damping; above that it grows with the revs.
    mEngineDampingTorque =
        (-settings.engine.MinEngineRPM < curRpm && curRpm < settings.engine.MinEngineRPM + 20)
            ? 0
            : settings.engine.EngineFriction * (1 + RpmToRds(curRpm));
    mEngineInertialTorque = 30 * mEngineEngineRadDiff;
    float throttle = gas ? 1.0f : 0.0f;
    // Cuts the throttle just below the rev cap set above: 5 rpm under the cap in either gearbox
    // mode.
    if (changingGear || curRpm > settings.engine.MaxEngineRPM - (manual ? 105 : 5)) throttle = 0;
    // With full throttle the damping cancels out, leaving MaxEngineTorque minus the inertial part.
    // With none, both parts act against the bike, and the result can be negative.
    mEngineProducedTorque = throttle * (settings.engine.MaxEngineTorque + mEngineDampingTorque) -
                            mEngineDampingTorque - mEngineInertialTorque;
    prevRpm = curRpm;
}

void BikeController::UpdateHitTimer(float dt) {
    if (!hasHitVehicle) return;
    vehicleHitTimer += dt;
    // For half a second after a vehicle hit, UpdateSpeed gives no push and Lean is limited to one
    // side.
    if (vehicleHitTimer > 0.5f) {
        hasHitVehicle = false;
        vehicleHitTimer = 0;
    }
}

void BikeController::Lean(float h, float dt) {
    const float wheelie = wheelieState == WheelingState::Wheeling ? 1.8f : 1.0f;
    // Handling 900 at 35 m/s gives 1.8 + 2 + 10 = 13.8 degrees at full steering, or 24.84 in a
    // wheelie.
    const float target = (handling * 0.002f + (curSpeed - 15) * 0.1f + 10) * h * wheelie;
    curMotorRotation = Lerp(curMotorRotation, target, settings.motorRotationDamping * dt);
    // Since Move derives the sideways step from the lean, holding its sign also stops the bike
    // from drifting that way during the hit.
    if (hasHitVehicle && vehicleHitLocation == BikeHitPosition::Left)
        curMotorRotation = std::min(curMotorRotation, 0.0f);
    if (hasHitVehicle && vehicleHitLocation == BikeHitPosition::Right)
        curMotorRotation = std::max(curMotorRotation, 0.0f);
}

void BikeController::Move(float dt) {
    engine::Transform& t = GetTransform();
    // A distance for this frame, not a speed: a lean of 10 moves 8 m/s sideways. PrepareWheelie
    // later reads its sign.
    curStrafe = curMotorRotation * 0.8f * dt;
    glm::vec3 p = t.Position() + glm::vec3(curStrafe, 0, curSpeed * dt);
    // The clamp lies 1 m beyond the limits on purpose, because RoadEdges detects contact only once
    // the bike has passed its border.
    p.x = std::clamp(p.x, settings.leftEnvLimit - 1, settings.rightEnvLimit + 1);
    p.y = 0;
    t.SetPosition(p);
}

void BikeController::Orient() {
    GetTransform().SetEulerAngles({-curWheelieValue, 0, -0.8f * curMotorRotation});
}

void BikeController::TurnHandlebar(float h, float dt) {
    handleRotateAmount = Lerp(handleRotateAmount, 10 * h, 10 * dt);
    if (!handleWheelTrans) return;
    handleWheelTrans->GetTransform().SetLocalEulerAngles(settings.rotateHandleAroundZ
                                                             ? glm::vec3(0, 0, handleRotateAmount)
                                                             : glm::vec3(0, handleRotateAmount, 0));
}

void BikeController::UpdateIndicators() {
    if (settings.hasAnalogSpeedIndicator && analogSpeedIndicator) {
        speedValue = curSpeed * 3.6f * (settings.isAnalogSpeedIndicatorMph ? 0.621371f : 1.0f);
        speedRatio = speedValue / settings.maxAnalogSpeedIndicatorValue;
        // Maps the reading linearly onto the dial and stops at its ends: 25 m/s is 90 km/h, half
        // of a 180 scale, so the needle stands midway between the two angles.
        speedAngle =
            settings.analogSpeedIndicatorAngleAtZero +
            (settings.analogSpeedIndicatorAngleAtMax - settings.analogSpeedIndicatorAngleAtZero) *
                std::clamp(speedRatio, 0.0f, 1.0f);
        analogSpeedIndicator->GetTransform().SetLocalEulerAngles({0, speedAngle, 0});
    }
    if (settings.hasAnalogRpmIndicator && analogRpmIndicator) {
        const float angle =
            settings.analogRpmIndicatorAngleAtZero +
            curRpm *
                (settings.analogRpmIndicatorAngleAtMax - settings.analogRpmIndicatorAngleAtZero) /
                settings.maxAnalogRpmIndicatorValue;
        analogRpmIndicator->GetTransform().SetLocalEulerAngles({0, angle, 0});
    }
    // fmt::format_int keeps the digits on the stack; Text only re-lays out when they change.
    if (settings.hasDigitalSpeedIndicator && digitalSpeedIndicatorText)
        digitalSpeedIndicatorText->SetText(fmt::format_int(DigitalSpeed(curSpeed * 3.6f)).c_str());
    if (settings.hasDigitalRpmIndicator && digitalRpmIndicatorText)
        digitalRpmIndicatorText->SetText(fmt::format_int(static_cast<int>(curRpm)).c_str());
}

void BikeController::UpdateSoundState(bool gas, bool brake) {
    if (SoundManager* sound = SoundManager::Instance()) sound->SetBikeRpm(curRpm);
    // The revs go to the sound every frame, but a clip starts only when the state changes, or it
    // would restart each frame. Braking counts as idle even with the gas held.
    if (gas && !brake) {
        if (currentSoundState != SoundState::Accelerating) {
            if (SoundManager* sound = SoundManager::Instance()) sound->PlayBikeUpShifting();
            currentSoundState = SoundState::Accelerating;
        }
    } else if (currentSoundState != SoundState::Idle) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayBikeIdle();
        currentSoundState = SoundState::Idle;
    }
}

void BikeController::UpdateLane() {
    xPos = GetPosition().x;
    // 1 for the outer lane on either side, 0 for the inner ones; isOnOppositeLane tells the sides
    // apart. Exactly 3.5 is outer, exactly -3.5 still inner.
    laneId = (xPos >= 3.5f || xPos < -3.5f) ? 1 : 0;
    isOnOppositeLane = xPos < 0;
}

// ---- wheelie ----

void BikeController::StartWheeling() {
    // Needs a full charge, and is refused after an edge impact until the bike is back well inside
    // the road.
    if (wheelieState != WheelingState::Charged || !canPlayHit) return;
    wheelieState = WheelingState::Preparing;
    StartRoutine(PrepareWheelie());
}

engine::Routine BikeController::PrepareWheelie() {
    float elapsed = 0;
    // EndWheeling cancels the preparation just by changing the state, which ends this loop. After
    // 0.6 s of game time the wheelie begins.
    while (wheelieState == WheelingState::Preparing) {
        elapsed += engine::Time::DeltaTime();
        if (elapsed > 0.6f) {
            wheelieState = WheelingState::Wheeling;
            isWheelingRight = curStrafe > 0;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void BikeController::EndWheeling() {
    if (wheelieState == WheelingState::Preparing) {
        // Breaking off before the wheel is up keeps the full charge; ending a real wheelie costs
        // all that is left.
        wheelieState = WheelingState::Charged;
    } else if (wheelieState == WheelingState::Wheeling) {
        wheelieState = WheelingState::Charging;
        curWheelieCharge = 0;
    }
}

void BikeController::UpdateWheelie(float dt) {
    if (wheelieState == WheelingState::Wheeling) {
        elapsedWheelieFallTime = 0;
        curWheelieValue += (36 - curWheelieValue) * std::clamp(5 * dt, 0.0f, 1.0f);
        // A full charge lasts about 8.3 s (1 / 0.12), and refilling from zero takes 20 s (1 /
        // 0.05).
        curWheelieCharge -= 0.12f * dt;
        if (curWheelieCharge <= 0) {
            curWheelieCharge = 0;
            wheelieState = WheelingState::Charging;
        }
        return;
    }
    elapsedWheelieFallTime += dt;
    if (curWheelieValue > 0.1f) {
        // The drop grows with the time since the wheelie ended, so the front wheel comes down
        // slowly at first and then ever faster.
        curWheelieValue -= 5 * elapsedWheelieFallTime * elapsedWheelieFallTime;
        // Slightly above the 0.1 of the outer test, so a value cannot slip between the two: it
        // lands on exactly 0 and the landing sound plays once.
        if (curWheelieValue <= 0.101f) {
            curWheelieValue = 0;
            if (SoundManager* sound = SoundManager::Instance()) sound->PlayWheelieEnd();
        }
    }
    if (wheelieState == WheelingState::Charging) {
        curWheelieCharge += 0.05f * dt;
        if (curWheelieCharge >= 1) {
            curWheelieCharge = 1;
            wheelieState = WheelingState::Charged;
        }
    }
}

}  // namespace game
