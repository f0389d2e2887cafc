#pragma once
// Owns every traffic car of a run. Makes a fixed pool once, scatters a few cars ahead of the rider
// at the start, and from then on never makes or destroys a car: a car that falls more than
// `backwardTrafficRealignDistance` behind the camera or runs more than
// `forwardTrafficRealignDistance` ahead of it is placed again in a window far ahead of the rider.
// Placement keeps a same-lane spacing and keeps every car's detection volume clear of every other
// one; sometimes it lays a spike block, a wall of cars across all lanes but one. Outside police
// pursuit the density alternates 15 s of the current setting with 15 s of an easier one.
//
// Sections of the .cpp: instance and lifecycle; density; placement tests; placement; spike
// blocks; recycling; start-up scatter and stray-car check; difficulty routine.

#include <array>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Bounds.h"
#include "game/traffic/SlotSet.h"
#include "game/traffic/TrafficDensity.h"

namespace engine {
class BoxCollider;
}

namespace game {

class Krel_TrafficCar;

/// One entry of the template list: a car template carrying a Krel_TrafficCar and how many
/// instances of it the pool holds.
struct TrafficCars {
    engine::Template trafficCar;
    int frequence = 1;
};

class Krel_TrafficPooling : public engine::Component {
  public:
    /// The scene's pool: the stored one, else the first found in the world (then stored).
    static Krel_TrafficPooling* Instance();
    /// An easier interval is running; the flow controller holds its milestones meanwhile.
    static bool IsLoweredDifficultyInterval();

    // ---- authored ----
    engine::Ref<engine::SceneObject> mainCamera;  ///< recycling distances are measured from its z
    std::vector<TrafficCars> trafficCars;
    /// One marker per lane, lane i+1 at larger x than lane i; only x and y are used.
    std::vector<engine::Ref<engine::SceneObject>> lines;
    int forwardTrafficRealignDistance = 300;   ///< m ahead of the camera
    int backwardTrafficRealignDistance = 100;  ///< m behind the camera
    float trafficGapDifficulty = 0.5f;  ///< density g; clamped to [0, 1] for spacing and window
    float spikeChanceAtMax = 0.35f;     ///< spike-block chance factor
    float minAbsoluteSameLaneSpacing = 12.0f;  ///< m
    int placeAttempts = 6;
    float minBikeGap = 10.0f;  ///< m, smallest x distance between two cars of one spike block
    float waitToAlterDifficulty = 15.0f;  ///< s of game time per difficulty interval
    // the cars scattered ahead of the rider at the start
    int initialTrafficCount = 7;
    float initialTrafficMinDistance = 50.0f;  ///< m ahead of the rider
    float initialTrafficMaxDistance = 75.0f;  ///< m ahead of the rider

    // ---- running ----
    std::vector<engine::Ref<Krel_TrafficCar>> _trafficCars;  ///< every car, creation order
    engine::Ref<engine::SceneObject> container;  ///< "Traffic Container", parent of all cars
    bool isOnceCulpritTurnedOff = false;
    float currerntGapDifficulty = 0;
    float currentSpikeChance = 0;
    engine::Ref<engine::SceneObject> culpritCar;
    std::vector<engine::Ref<Krel_TrafficCar>> initialTrafficCars;
    std::vector<engine::Ref<Krel_TrafficCar>> picked;  ///< every car ever drawn for a spike block
    std::vector<float> placedX;                        ///< lane x used by the current spike block
    float minZ = 0;
    float maxZ = 0;

    // ---- operations ----

    /// Adds to the two difficulty values.
    void IncreaseDifficulty(float gapDifficulty, float spikeChance);
    /// Engine sounds of every car on or off.
    void TrafficSoundsState(bool state);
    float GetMinSameLaneSpacing() const;
    /// (min, max) distance ahead of the rider for recycled cars; also stored in minZ, maxZ.
    SpawnWindow GetSpawnZWindow();
    /// Some active car is on `laneIdx` closer than `minSpacing` along z (strict).
    bool LaneHasCarNearZ(int laneIdx, float z, float minSpacing) const;
    /// The world box of `trafficCarBound` overlaps (or touches) the detection volume of another
    /// active car.
    bool CheckIfClipping(const engine::BoxCollider& trafficCarBound) const;
    /// How far from its car's position the car's detection volume can reach, whatever way the
    /// car is turned; read from local values, so indexing a car needs no world box. The overlap
    /// test reads the volume's world box only for the cars this leaves near a placement.
    static float VolumeReach(const Krel_TrafficCar& car);
    /// Places `car` on `laneIdx` near `targetZ`; false when every attempt failed (the car keeps
    /// the last position it was given, if any).
    bool TryPlaceCar(Krel_TrafficCar& car, int laneIdx, float targetZ, float minSpacing,
                     float zJitter);
    /// Maybe lays a wall of idle cars across all lanes but one around `baseZ`.
    bool TrySpikeBlock(float baseZ);
    void ReAlignTraffic(Krel_TrafficCar& realignableObject);
    void SpawnInitialTraffic(int count, float minDistance, float maxDistance);
    void CreateTraffic();
    /// Recycles every car out of range of the camera.
    void AnimateTraffic();
    /// Told by the car in `slot` (its place in _trafficCars) each time it is switched on or off.
    void CarSwitched(int slot, bool on);

    int LaneCount() const { return static_cast<int>(lines.size()); }
    /// x of every lane marker, in lane order.
    std::span<const float> LaneX() const { return laneX; }

    // ---- lifecycle ----
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    engine::Routine DecreaseDifficultyOnIntervals();
    void StartDifficultyRoutine();
    /// The cars of one spike block, lane by lane; false when it ran out of cars or one could not
    /// be placed (the cars already placed stay).
    bool LaySpikeBlock(float baseZ, int openLane, float spacing);
    /// The first car in creation order that is idle and was never drawn for a spike block.
    Krel_TrafficCar* NextUnpickedIdleCar() const;
    void CheckStrayCars();
    float RiderZ() const;
    glm::vec3 LaneMarker(int laneIdx) const;
    bool IsActive(const Krel_TrafficCar& car) const;
    void CacheLaneX();

    // While cars are recycled, placement is tested against the active cars kept by lane in z
    // order, not by walking the pool. A car being placed counts as switched on, as the rules
    // have it, but is only switched on for real where it lands, so a failed try never makes
    // its body join and leave the simulation.
    struct Placed {
        float z = 0;
        int line = 0;  ///< the car's lane when indexed; an indexed car keeps it
        const Krel_TrafficCar* car = nullptr;
    };
    using PlacedIt = std::vector<Placed>::const_iterator;
    // On a full lane nearly every try lands next to a car. The stretches where any z is closer
    // than the spacing to some car of the lane, kept a little inside the exact bounds, answer
    // those tries with one comparison; only a z outside them takes the exact test.
    struct Blocked {
        double from = 0;
        double to = 0;
    };
    struct LaneBlocks {
        std::vector<Blocked> stretches;
        float spacing = -1;  ///< the spacing they were made for; below 0 once the lane changed
    };

    void BuildLaneIndex();
    void IndexCar(const Krel_TrafficCar& car);
    void UnindexCar(const Krel_TrafficCar& car);
    /// The lane's cars changed: its blocked stretches are made again when next asked for.
    void ForgetBlocks(int line);
    std::vector<Placed>& LaneOf(int line);
    bool IsHeld(const Krel_TrafficCar& car) const;
    void Hold(Krel_TrafficCar& car, int level);
    /// Ends a hold: the car switches on or off for real and takes its place in the index.
    void Release(Krel_TrafficCar& car, int level, bool on);
    bool PlaceRealigned(Krel_TrafficCar& car);
    const std::vector<Placed>& LaneOf(int line) const;
    /// The index's list for cars on `line`: the lane's own, or the last one for cars off the lanes.
    size_t LaneSlot(int line) const;
    bool HeldNear(int laneIdx, float z, float minSpacing) const;
    /// Some indexed car from `from` on is on `laneIdx` closer than `minSpacing` to `z`; `from`
    /// must not lie past the first car within reach of `z`.
    bool NearInLane(PlacedIt from, PlacedIt end, int laneIdx, float z, float minSpacing) const;
    /// From `attempt` on, the first attempt whose z has no car near it on `laneIdx`
    /// (placeAttempts when none has); `z` is advanced half a spacing for every attempt passed.
    int SkipCrowdedAttempts(int laneIdx, float& z, float minSpacing, int attempt);
    /// The `count` attempts from `z` on, half a spacing apart, all lie inside `stretch`: on a
    /// crowded road most recycles find every attempt so, and need not walk them.
    static bool CoversAttempts(const Blocked& stretch, float z, float minSpacing, int count);
    /// The stretches of z where a try on `laneIdx` with `minSpacing` is surely blocked by one of
    /// the lane's indexed cars, in z order; made again only after the lane's cars changed.
    const std::vector<Blocked>& BlockedOf(int laneIdx, float minSpacing);
    /// `box` (the world box of `bound`) overlaps `volume`, the volume of a car `bound` is not
    /// part of.
    bool Clips(const engine::Bounds& box, const engine::BoxCollider& bound,
               const Krel_TrafficCar& car, const engine::Bounds& volume) const;

    std::vector<float> laneX;
    std::vector<std::vector<Placed>> lanesByZ;  ///< one per lane, then one for cars off the lanes
    std::vector<LaneBlocks> blocksByLane;       ///< one per lane, beside lanesByZ
    std::vector<glm::vec3> markerAt;            ///< each lane marker's place while indexed
    float volumeReach = 0;  ///< farthest any indexed car's volume may reach from its position
    bool indexLive = false;
    std::array<Krel_TrafficCar*, 2> held{};  ///< the recycled car, then a spike-block car
    // By slot: every car that is switched off is in idleSlots (so is one whose component alone
    // was switched off, which the pick then passes over); every car ever picked is in pickedSlots.
    SlotSet idleSlots;
    SlotSet pickedSlots;
};

}  // namespace game
