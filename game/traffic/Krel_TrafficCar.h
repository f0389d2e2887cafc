#pragma once
// A traffic vehicle. Once placed by the pool it drives itself along its forward axis through the
// physics step (its body's velocity is set every step, never forces): it cruises at a speed from
// its own maximum and the distance to the vehicle detected ahead, keeps a little ahead of a rider
// coasting at base speed, now and then changes to a free neighbouring lane with its indicator
// blinking, and lights its head, brake and indicator lamps.
//
// Expected object tree (see content/traffic): the root carries this component and the
// Rigidbody; a child tagged "TrafficCar" on the traffic-car layer carries the solid body box; a
// child "TriggerVolume" on the "TrafficCarVolume" layer carries the detection box trigger, built
// by CreateTriggerVolume_Older from the body box.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/traffic/TrafficCarSettings.h"
#include "game/traffic/TrafficLaneChange.h"

namespace engine {
class AudioSource;
class BoxCollider;
class Collider;
class GlowLight;
class Material;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace game {

class Krel_TrafficPooling;

class Krel_TrafficCar : public engine::Component {
  public:
    Krel_TrafficCar() = default;
    explicit Krel_TrafficCar(TrafficCarSettings carSettings) : settings(std::move(carSettings)) {}

    // ---- authored ----
    /// Tuning; maximumSpeed is copied when the car is made, so set it before.
    TrafficCarSettings settings;
    // scene references, set by the vehicle template
    engine::Ref<engine::BoxCollider> bodyCollider;
    engine::Ref<engine::BoxCollider> triggerCollider;  ///< found at creation when not set
    std::vector<engine::Ref<engine::SceneObject>> wheelModels;
    std::vector<engine::Ref<engine::GlowLight>> headLights;
    std::vector<engine::Ref<engine::GlowLight>> brakeLights;
    std::vector<engine::Ref<engine::GlowLight>> signalLights;
    engine::ClipPtr engineSound;                         ///< engine loop
    std::shared_ptr<engine::Material> triggerVolumeMat;  ///< look of the volume when authoring

    // ---- called by the pool and the rider ----

    /// Copies the rider's base speed, m/s. The speed rule reads it again every step, so a car
    /// handed over before its rider was made still drives by the right one.
    void GetBikeController(float riderBaseSpeed) { baseSpeed = riderBaseSpeed; }
    /// The pool's placement puts the car on lane `line` (an index into its lane markers).
    void SetCurrentLine(int line) { currentLine = line; }
    /// The reset after every placement and collision response: stops dead, cancels any lane
    /// change, draws a new maximum in [max, 1.5 max] and restarts the protection clock.
    void OnReAligned();
    /// Switches the car off at once, then resets it like OnReAligned; the pool places it again.
    void BehindPlayerReAlignSelf();
    /// The pool that made the car, and the car's place in it; from then on the car tells the
    /// pool each time it is switched on or off.
    void JoinPool(Krel_TrafficPooling& pool, int slot);
    /// The car's place in its pool, -1 before it joined one.
    int PoolSlot() const { return poolSlot; }
    /// Engine sound on (volume 1) or off (0).
    void SoundState(bool state);
    /// World x and z (the car has no moving parent in play).
    float GetPosX() const;
    float GetPosZ() const;
    /// m/s, the body's velocity (forward times desiredSpeed while the car has no body).
    glm::vec3 GetVelocity() const;
    float GetCurrentSpeed() const { return desiredSpeed; }
    float GetSpeed() const { return desiredSpeed; }
    void SetSpeed(float value) { desiredSpeed = value; }
    /// True when no solid collider (and no rider volume) of the traffic-car layer is in a box of
    /// `checkDistance` ahead of the car on lane `targetLine`.
    bool IsLaneFree(int targetLine, float checkDistance);
    /// Scheduled: maybe start a change to a free neighbouring lane.
    void ChangeLines();
    /// Scheduled every 4 s: forgets the vehicle seen ahead.
    void SpeedUp() { distance = 50.0f; }

    // ---- reads ----
    int GetCurrentLine() const { return currentLine; }
    /// m/s, this placement's cruise maximum.
    float GetMaximumSpeed() const { return maximumSpeed; }
    /// m to the vehicle detected ahead; 50 means nothing.
    float GetDistance() const { return distance; }
    bool IsBraking() const { return brakingOn; }
    ChangingLines GetChangingLines() const { return changingLines; }
    SignalsOn GetSignalsOn() const { return signalsOn; }
    /// s, the indicators' blink clock.
    float GetSignalTimer() const { return signalTimer; }
    /// s since the last placement or collision response.
    float GetSpawnProtection() const { return spawnProtection; }
    /// m/s, the rider's base speed as the speed rule last read it.
    float GetBaseSpeed() const { return baseSpeed; }
    /// m/s, the least speed the speed rule allows a car just ahead of the rider.
    float GetMinAheadSpeed() const { return minAheadSpeed; }
    engine::AudioSource* GetEngineSoundSource() const { return engineSoundSource.Get(); }

    // ---- the lamp rules UpdateLights applies ----
    /// An indicator at local x `lampX` (below 0 on the left) is lit in the first half of each
    /// blink second while its side blinks and dark while the signals are off; while only the
    /// other side blinks it keeps `current`.
    static float IndicatorIntensity(SignalsOn signals, float signalTimer, float lampX,
                                    float current);
    static float HeadLightIntensity(bool headlightsOn) { return headlightsOn ? 0.5f : 0.0f; }
    /// Full while braking, else 0.6 with the head lights on, else 0.4 in dark weather.
    static float BrakeLightIntensity(bool brakingOn, bool headlightsOn, bool isDarkWeather);

    // ---- authoring ----

    /// Builds the detection box "TriggerVolume" from the body box: 1.5 x its width, its height,
    /// 4 x its length, from the body's rear to three lengths ahead of its front.
    void CreateTriggerVolume_Older();
    /// Finds the child box trigger named "TriggerVolume" (inactive children too).
    void GetTriggerVolume();
    /// Gives the volume's cube triggerVolumeMat and hides it.
    void AssignTriggerVolumeMat();

    /// One frame of the lamps: indicator blink, head lights, brake lights.
    void UpdateLights(float dt);

    // ---- lifecycle ----
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDisable() override;

  private:
    void ApplySpeedRule();
    void Steer(float dt);
    void DriveBody(float dt);
    void StepLaneChange();
    void SpinWheels(float dt);
    void ScheduleLaneChanges();
    void CreateEngineSound();
    Krel_TrafficPooling* Pool() const;

    // ---- running ----
    engine::Ref<Krel_TrafficPooling> ownerPool;
    int poolSlot = -1;
    engine::Ref<engine::Rigidbody> rigidbody;
    ChangingLines changingLines = ChangingLines::Straight;
    int currentLine = 0;
    float maximumSpeed = 10.0f;  ///< m/s, drawn at every placement
    float _maximumSpeed = 10;    ///< m/s, the template's maximum, copied when the car is made
    float desiredSpeed = 0;      ///< m/s, what the body is driven towards
    float distance = 50;         ///< m
    glm::quat steeringAngle{1.0f, 0.0f, 0.0f, 0.0f};
    float wheelRotation = 0;  ///< degrees
    bool headlightsOn = false;
    bool brakingOn = false;
    SignalsOn signalsOn = SignalsOn::Off;
    float signalTimer = 0;      ///< s
    float spawnProtection = 0;  ///< s
    engine::Ref<engine::AudioSource> engineSoundSource;
    bool isDarkWeather = false;
    float minCruise = 0;
    float playerSpeed = 0;  ///< m/s, the rider's speed, read every physics step
    float baseSpeed = 0;    ///< m/s, the rider's base speed, read every physics step
    float normalDesired = 0;
    float minAheadSpeed = 0;
    /// What the lamps were last set from. While the car is enabled it is their only writer, so
    /// a frame with the same finds every lamp showing it already and visits none: a riding
    /// car's eight lamps sit apart in memory, and reading them each frame kept missing cache.
    struct LampInputs {
        SignalsOn signals = SignalsOn::Off;
        bool lit = false;  ///< the indicators' half of the blink second
        float head = 0;
        float brake = 0;
        bool operator==(const LampInputs&) const = default;
    };
    std::optional<LampInputs> lampsShow;  ///< empty: the lamps may show anything
    // scratch of the lane test
    glm::vec3 boxCenter{0.0f};
    glm::vec3 halfExtents{0.0f};
    std::vector<engine::Collider*> overlapScratch;  // reused so a lane test allocates nothing
};

}  // namespace game
