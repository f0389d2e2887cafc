/*
 * Drives one pooled traffic car. Each physics step turns the gap to the car ahead and the rider's
 * speeds into a desired speed, then moves the body; unless traffic is two-way it also steers and
 * advances a lane change. Each frame updates the lamps and wheels. Repeating timers from OnStart
 * begin lane changes, OnTriggerStay supplies the gap, and OnReAligned resets the running state
 * when the car is retired or hit. The speed, lane and signal fields carry the results from one
 * step to the next.
 */
#include "game/traffic/Krel_TrafficCar.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GlowLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/Krel_CreateAudioSource.h"
#include "game/audio/SoundManager.h"
#include "game/core/Krel_DunewickProperties.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_TrafficPooling.h"
#include "game/traffic/TrafficSpeedRule.h"

namespace game {

namespace {

constexpr float blinkOn = 0.5f;      // s of each blink period the indicator is lit
constexpr float blinkPeriod = 1.0f;  // s
constexpr float laneCheckDistance = 20.0f;

glm::quat YawDegrees(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Turns `from` towards `to` by the fraction t of the angle between them while blending their
// lengths, as a spherical interpolation of vectors does.
glm::vec3 SlerpVector(const glm::vec3& from, const glm::vec3& to, float t) {
    // Keeps a long time step from overshooting the target.
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = glm::length(from);
    const float lb = glm::length(to);
    // Length and direction are blended apart, so a turn costs no speed: halfway from 10 m/s along
    // z to 10 m/s along x is still 10 m/s, where a straight blend would give about 7.07.
    const float length = la + (lb - la) * t;
    // A vector of almost no length has no direction to turn from. The straight blend lets a
    // standing car pull away: from 0 towards 20 m/s with t = 0.06 it gets 1.2 m/s.
    if (la < 1e-6f || lb < 1e-6f) return from + (to - from) * t;
    const glm::vec3 a = from / la;
    const glm::vec3 b = to / lb;
    // Rounding can push the dot product just past 1, where acos would return NaN.
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    // For almost parallel vectors the cross product is close to zero and gives no usable axis, so
    // only the length is blended.
    if (angle < 1e-5f) return b * length;
    glm::vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) axis = glm::vec3(0.0f, 1.0f, 0.0f);  // opposite: turn about up
    const glm::vec3 dir = glm::angleAxis(angle * t, glm::normalize(axis)) * a;
    return dir * length;
}

// std::fmod(degrees, 360) for the wheel angle: a turn a frame adds far less than a whole turn,
// so the angle is almost always within two turns, where one subtraction is exact and fmod's
// general path costs more than the rest of a wheel's spin.
float WrapWheelAngle(float degrees) {
    // 400 gives 40 by the subtraction; 730 and negative angles go to fmod, which gives 10 for the
    // first and keeps the sign of the others.
    if (degrees >= 0.0f && degrees < 720.0f) return degrees < 360.0f ? degrees : degrees - 360.0f;
    return std::fmod(degrees, 360.0f);
}

}  // namespace

// ---- called by the pool and the rider ----

void Krel_TrafficCar::OnReAligned() {
    // Restarts the grace time that OnCollisionEnter checks before it reacts to a contact.
    spawnProtection = 0;
    if (rigidbody) {
        rigidbody->SetVelocity(glm::vec3(0.0f));
        rigidbody->SetAngularVelocity(glm::vec3(0.0f));
    }
    signalsOn = SignalsOn::Off;
    changingLines = ChangingLines::Straight;
    // Drawn from the unchanged base _maximumSpeed, so repeated resets do not add up: a base of 20
    // gives a limit between 20 and 30 each time.
    maximumSpeed = engine::Random::Range(_maximumSpeed, 1.5f * _maximumSpeed);
    distance = TrafficSpeedRule::restingDistance;
}

void Krel_TrafficCar::BehindPlayerReAlignSelf() {
    GetObject().SetActive(false);
    OnReAligned();
}

void Krel_TrafficCar::JoinPool(Krel_TrafficPooling& pool, int slot) {
    // This pool is told when the car goes on or off; lane data comes from Pool() instead. Until
    // this call the car reports to nobody.
    ownerPool = &pool;
    poolSlot = slot;
}

void Krel_TrafficCar::SoundState(bool state) {
    // Mutes through the volume and does not stop the source, so switching back needs no restart.
    if (engine::AudioSource* source = engineSoundSource.Get())
        source->SetVolume(state ? 1.0f : 0.0f);
}

float Krel_TrafficCar::GetPosX() const {
    return GetTransform().LocalPosition().x;
}

float Krel_TrafficCar::GetPosZ() const {
    return GetTransform().LocalPosition().z;
}

glm::vec3 Krel_TrafficCar::GetVelocity() const {
    // Without a body, the speed the car wants along its forward axis stands in for the real
    // velocity.
    return rigidbody ? rigidbody->Velocity() : GetTransform().Forward() * desiredSpeed;
}

bool Krel_TrafficCar::IsLaneFree(int targetLine, float checkDistance) {
    Krel_TrafficPooling* pool = Pool();
    // A missing pool or a lane outside the road counts as not free, so callers may pass a
    // neighbour's index without checking it first.
    if (!pool || targetLine < 0 || targetLine >= pool->LaneCount()) return false;
    const glm::vec3 p = GetTransform().Position();
    const float bodyWidth = bodyCollider ? bodyCollider->Size().x : 2.0f * settings.halfWidth;
    // The box starts at the car and reaches ahead along world z: at z = 100 with a distance of 20
    // it is centred on 110 and covers 100 to 120.
    boxCenter = {pool->LaneX()[static_cast<size_t>(targetLine)], p.y, p.z + checkDistance / 2};
    // These are half sizes, so 0.75 makes the box one and a half body widths across: 3 m for a
    // body 2 m wide.
    halfExtents = {0.75f * bodyWidth, 1.0f, checkDistance / 2};
    std::vector<engine::Collider*>& found = overlapScratch;
    engine::Physics::OverlapBox(boxCenter, halfExtents, found, glm::quat(1, 0, 0, 0),
                                Krel_DunewickProperties::Get().trafficCarsLayer,
                                engine::QueryTriggers::Collide);
    for (engine::Collider* c : found) {
        if (&c->GetObject() == &GetObject()) continue;
        // Any solid collider in the box blocks the lane. Triggers, such as the detection volumes
        // of other cars, do not, unless their object carries the player's tag.
        if (!c->IsTrigger() || c->GetObject().CompareTag(settings.playerTag)) return false;
    }
    return true;
}

void Krel_TrafficCar::ChangeLines() {
    // the schedule keeps running while the car waits idle in the pool; an idle car has no lane
    if (!GetObject().ActiveInHierarchy() || changingLines != ChangingLines::Straight) return;
    Krel_TrafficPooling* pool = Pool();
    const int lanes = pool ? pool->LaneCount() : 0;
    // One draw picks one side. If that side is at the road's edge or occupied, the other is not
    // tried and the car waits for the next scheduled call.
    if (engine::Random::Range(0, 2) == 1) {
        // With four lanes, lane 3 has no right neighbour; without a pool the count is 0 and this
        // test fails as well.
        if (currentLine < lanes - 1 && IsLaneFree(currentLine + 1, laneCheckDistance))
            changingLines = ChangingLines::Right;
    } else if (currentLine >= 1 && IsLaneFree(currentLine - 1, laneCheckDistance)) {
        // Only the direction is set here; StepLaneChange carries the move out over the following
        // physics steps.
        changingLines = ChangingLines::Left;
    }
}

// ---- authoring ----

void Krel_TrafficCar::CreateTriggerVolume_Older() {
    if (!bodyCollider) {
        engine::Log::Error("traffic",
                           "Traffic car '{}' has no body box to build its detection volume from; "
                           "set bodyCollider first.",
                           GetObject().Name());
        return;
    }
    const engine::BoxCollider& body = *bodyCollider;
    const glm::vec3 size = body.Size();
    // a child of the body's object, so it shares the body's frame and orientation
    engine::SceneObject& volume = GetWorld().CreateObject("TriggerVolume", &body.GetObject());
    // Keeps a negative index from the lookup away from SetLayer by falling back to layer 0.
    volume.SetLayer(std::max(0, engine::Layers::NameToLayer("TrafficCarVolume")));
    auto& box = volume.AddComponent<engine::BoxCollider>();
    box.SetTrigger(true);
    // For a body of 2 x 1.5 x 4 the volume is 3 x 1.5 x 16. Shifted 6 ahead, it runs from 2 behind
    // the body's centre to 14 in front.
    box.SetSize({1.5f * size.x, size.y, 4.0f * size.z});
    // the rear end stays at the body's rear; the other three lengths reach ahead of its front
    box.SetCenter({body.Center().x, 0.0f, body.Center().z + 1.5f * size.z});
    // Must be set before AssignTriggerVolumeMat, which finds the cube through this reference.
    triggerCollider = &box;
    // the authoring view shows the volume as a cube; in play it stays hidden
    auto& cube = volume.AddComponent<engine::MeshRenderer>(
        engine::MeshBuilder::Box({1.5f * size.x, size.y, 4.0f * size.z}), nullptr);
    cube.SetEnabled(false);
    AssignTriggerVolumeMat();
}

void Krel_TrafficCar::AssignTriggerVolumeMat() {
    engine::BoxCollider* volume = triggerCollider.Get();
    auto* cube = volume ? volume->GetObject().GetComponent<engine::MeshRenderer>() : nullptr;
    if (!cube) return;
    if (triggerVolumeMat) cube->SetMaterial(triggerVolumeMat);
    cube->SetEnabled(false);
}

void Krel_TrafficCar::GetTriggerVolume() {
    // Cleared first, so the reference is null and not stale when no child has the expected name.
    triggerCollider.Reset();
    for (engine::BoxCollider* box : GetObject().GetComponentsInChildren<engine::BoxCollider>(true))
        if (box->GetObject().Name() == "TriggerVolume") {
            triggerCollider = box;
            return;
        }
}

// ---- lifecycle ----

void Krel_TrafficCar::OnCreate() {
    rigidbody = GetComponent<engine::Rigidbody>();
    if (rigidbody) {
        rigidbody->SetDrag(1.0f);
        rigidbody->SetAngularDrag(4.0f);
        rigidbody->SetMaxAngularVelocity(2.5f);
        // The body keeps its height and may only yaw, so a bump cannot lift or tip the car.
        rigidbody->SetConstraints(engine::RigidbodyConstraints::FreezePositionY |
                                  engine::RigidbodyConstraints::FreezeRotationX |
                                  engine::RigidbodyConstraints::FreezeRotationZ);
        rigidbody->SetContinuousCollision(true);
    } else {
        engine::Log::Error("traffic", "Traffic car '{}' has no Rigidbody; it will not move.",
                           GetObject().Name());
    }
    distance = TrafficSpeedRule::restingDistance;
    // the lane check runs mid-ride; its list is sized when the pool makes the car
    overlapScratch.reserve(16);
    CreateEngineSound();
    // The underscored field stays as the base from which OnReAligned draws each new limit.
    _maximumSpeed = maximumSpeed = settings.maximumSpeed;
    // A volume that is already assigned wins; the search by name only fills an empty reference.
    if (!triggerCollider) GetTriggerVolume();
    const int layer = Krel_DunewickProperties::Get().TrafficCarsLayerIndex();
    // Only direct children change layer. Anything deeper, such as a volume built under a body that
    // is itself a child, keeps its own.
    for (size_t i = 0; i < GetObject().ChildCount(); ++i) GetObject().Child(i)->SetLayer(layer);
}

void Krel_TrafficCar::CreateEngineSound() {
    engine::AudioSource* source = Krel_CreateAudioSource::NewAudioSource(
        GetObject(), "Engine Sound", 2.0f, 5.0f, 1.0f, engineSound, true, true, false);
    source->SetPitch(1.5f);
    engineSoundSource = source;
}

void Krel_TrafficCar::OnEnable() {
    lampsShow.reset();  // while the car was off anyone may have set its lamps
    // Null until JoinPool has run, so a switch before that goes unreported.
    if (Krel_TrafficPooling* pool = ownerPool.Get()) pool->CarSwitched(poolSlot, true);
}

void Krel_TrafficCar::OnDisable() {
    if (Krel_TrafficPooling* pool = ownerPool.Get()) pool->CarSwitched(poolSlot, false);
}

void Krel_TrafficCar::OnStart() {
    isDarkWeather = headlightsOn = Krel_GamePlayHandler::IsDarkWeather();
    InvokeRepeating("SpeedUp", 4.0f, 4.0f, [this] { SpeedUp(); });
    ScheduleLaneChanges();
}

void Krel_TrafficCar::ScheduleLaneChanges() {
    // Each car draws its own start and interval once and keeps them, so cars do not all change
    // lanes together. With 12 and 17, the tries come at 12, 29 and 46 s.
    const auto first = static_cast<float>(engine::Random::Range(10, 20));
    const auto rate = static_cast<float>(engine::Random::Range(10, 20));
    InvokeRepeating("ChangeLines", first, rate, [this] { ChangeLines(); });
}

void Krel_TrafficCar::OnPhysicsStep() {
    const float dt = engine::Time::FixedDeltaTime();
    // The order matters: DriveBody needs the desired speed from this call and the heading from
    // Steer. StepLaneChange comes last, so a new steering angle takes effect on the next step.
    ApplySpeedRule();
    const bool twoWay = Krel_GamePlayHandler::CurrentTrafficType() == TrafficType::TwoWay;
    if (!twoWay) Steer(dt);
    DriveBody(dt);
    if (!twoWay) StepLaneChange();
}

void Krel_TrafficCar::ApplySpeedRule() {
    // With no rider both speeds are 0, and the rule still yields a speed from the car's own limit
    // and gap.
    const BikeController* rider = Krel_GamePlayHandler::RiderBike();
    playerSpeed = rider ? rider->GetLastFrameSpeedMs() : 0.0f;
    baseSpeed = rider ? rider->GetLastFrameBaseSpeed() : 0.0f;
    const TrafficSpeed s =
        TrafficSpeedRule::Evaluate(maximumSpeed, distance, baseSpeed, playerSpeed);
    minCruise = s.minCruise;
    normalDesired = s.normalDesired;
    minAheadSpeed = s.minAheadSpeed;
    desiredSpeed = s.desiredSpeed;
    brakingOn = s.braking;
}

void Krel_TrafficCar::Steer(float dt) {
    if (!rigidbody) return;
    const glm::quat from = GetTransform().Rotation();
    glm::quat to = steeringAngle;
    if (glm::dot(from, to) < 0.0f) to = -to;  // the short way round
    const float t = std::clamp(3.0f * dt, 0.0f, 1.0f);
    if (std::fabs(glm::dot(from, to)) > 0.9999999f) return;  // already there: leave the body be
    // Closes 3 * dt of the remaining turn per step, 6 % at 0.02 s, so the car eases into its
    // heading. The blend of two rotations is shorter than unit length and has to be normalised.
    GetTransform().SetRotation(glm::normalize(from * (1.0f - t) + to * t));
}

void Krel_TrafficCar::DriveBody(float dt) {
    if (!rigidbody) return;
    const glm::vec3 target = GetTransform().Forward() * desiredSpeed;
    rigidbody->SetVelocity(SlerpVector(rigidbody->Velocity(), target, 3.0f * dt));
    // At a step of 0.02 s this keeps 0.8 of the spin, so the turn from a knock dies away within a
    // few steps; the clamp stops a long step from reversing it.
    const float keep = 1.0f - std::clamp(10.0f * dt, 0.0f, 1.0f);
    rigidbody->SetAngularVelocity(rigidbody->AngularVelocity() * keep);
}

void Krel_TrafficCar::StepLaneChange() {
    Krel_TrafficPooling* pool = Pool();
    if (!pool) return;
    // The step works on a copy of the lane state and returns the new one, which has to be written
    // back in full.
    const LaneChangeStep step = TrafficLaneChange::Step({currentLine, changingLines, signalsOn},
                                                        GetTransform().Position().x, pool->LaneX());
    currentLine = step.state.currentLine;
    changingLines = step.state.changingLines;
    signalsOn = step.state.signalsOn;
    // No yaw in the result means no new order: the car goes on steering towards the last angle.
    if (step.steeringYawDegrees) steeringAngle = YawDegrees(*step.steeringYawDegrees);
    if (!step.ticking) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->StartTicking();
}

void Krel_TrafficCar::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    spawnProtection += dt;
    UpdateLights(dt);
    SpinWheels(dt);
}

float Krel_TrafficCar::IndicatorIntensity(SignalsOn signals, float signalTimer, float lampX,
                                          float current) {
    // Within each period of 1 s the lamp is lit for the first half: 0.3 gives 1 and 0.7 gives 0.
    const float lit = signalTimer < blinkOn ? 1.0f : 0.0f;
    switch (signals) {
        case SignalsOn::Off:
            return 0;
        case SignalsOn::Left:
            // The sign of the lamp's local x tells its side, negative being left. Lamps on the
            // other side, and one at exactly 0, keep the intensity they have.
            return lampX < 0 ? lit : current;
        case SignalsOn::Right:
            return lampX > 0 ? lit : current;
        case SignalsOn::All:
            return lit;
    }
    return current;
}

float Krel_TrafficCar::BrakeLightIntensity(bool brakingOn, bool headlightsOn, bool isDarkWeather) {
    // The first true condition wins, so braking shows full brightness whatever the headlights or
    // weather say.
    return brakingOn ? 1.0f : headlightsOn ? 0.6f : isDarkWeather ? 0.4f : 0.0f;
}

void Krel_TrafficCar::UpdateLights(float dt) {
    signalTimer += dt;
    // The blink clock restarts after the first indicator lamp, so on that frame the others
    // show the new second's half: such a frame is always applied, and leaves nothing to match.
    const bool restarts = signalsOn != SignalsOn::Off && signalTimer >= blinkPeriod;
    const LampInputs inputs{.signals = signalsOn,
                            .lit = signalTimer < blinkOn,
                            .head = HeadLightIntensity(headlightsOn),
                            .brake = BrakeLightIntensity(brakingOn, headlightsOn, isDarkWeather)};
    // Most frames end here: while a signal blinks, the inputs change only when the lit half begins
    // or ends, or when another lamp state changes.
    if (!restarts && lampsShow == inputs) return;
    // Left empty after a restart so that the next frame is applied too. At 1.01 s the first lamp
    // still gets the dark half and the rest the lit one; the next frame brings them together.
    lampsShow = restarts ? std::nullopt : std::optional(inputs);
    for (const auto& ref : signalLights) {
        engine::GlowLight* lamp = ref.Get();
        if (!lamp) continue;
        lamp->SetIntensity(IndicatorIntensity(
            signalsOn, signalTimer, lamp->GetTransform().LocalPosition().x, lamp->Intensity()));
        if (signalsOn != SignalsOn::Off && signalTimer >= blinkPeriod) signalTimer = 0;
    }
    for (const auto& ref : headLights)
        if (engine::GlowLight* lamp = ref.Get()) lamp->SetIntensity(inputs.head);
    for (const auto& ref : brakeLights)
        if (engine::GlowLight* lamp = ref.Get()) lamp->SetIntensity(inputs.brake);
}

void Krel_TrafficCar::SpinWheels(float dt) {
    for (const auto& ref : wheelModels) {
        engine::SceneObject* wheel = ref.Get();
        if (!wheel) continue;
        // Uses the desired speed, not the body's velocity: at 15 m/s and 0.02 s one pass adds 6
        // degrees.
        wheelRotation = WrapWheelAngle(wheelRotation + desiredSpeed * 20.0f * dt);
        wheel->GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(wheelRotation), glm::vec3(1.0f, 0.0f, 0.0f)));
    }
}

void Krel_TrafficCar::OnTriggerStay(engine::Collider& other) {
    const int mask = Krel_DunewickProperties::Get().trafficCarsLayer;
    // The shift turns the layer index into its bit, so layer 9 becomes 512. The mask must hold
    // exactly one layer; with two bits set nothing would match.
    if (other.IsTrigger() || mask == 0 || (1 << other.Layer()) != mask) return;
    // Measured between object origins and not between bumpers; ApplySpeedRule reads it on a
    // physics step.
    distance = glm::distance(GetTransform().Position(), other.GetTransform().Position());
}

void Krel_TrafficCar::OnCollisionEnter(const engine::Collision& /*collision*/) {
    // Contacts in the first half second after a reset are ignored. Since OnReAligned restarts that
    // time, a lasting pile-up resets the car at most once per half second.
    if (spawnProtection < 0.5f) return;
    OnReAligned();
}

Krel_TrafficPooling* Krel_TrafficCar::Pool() const {
    return Krel_TrafficPooling::Instance();
}

}  // namespace game
