/*
 * Keeps a fixed set of traffic cars around the rider by moving cars that drift out of range
 * instead of making new ones. Start-up creates the cars and scatters some of them; after that each
 * frame compares every car's z with the camera's, and a car out of range is held, tried at new
 * spots and released on or off. The first such move in a frame builds a per-lane index sorted by
 * z, which answers the spacing and clipping tests until the walk ends. That index is right only
 * while no car moves except through Hold and Release. A routine alternates normal and lowered
 * density.
 */
#include "game/traffic/Krel_TrafficPooling.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameEvents.h"
#include "game/core/ModeEnum.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_TrafficCar.h"

namespace game {

namespace {

engine::StaticValue<engine::Ref<Krel_TrafficPooling>> instance;
engine::StaticValue<bool> loweredInterval{false};

// Random offset in m either side of a target z: a target of 200 lands between 196 and 204.
constexpr float zJitter = 4.0f;
// The index narrows a test to the cars near a z; the test itself stays the exact one, so the
// window is widened by this much against rounding.
constexpr float kIndexSlack = 1.0f;
// orders the index's entries against a z, for the binary searches
constexpr auto BelowZ = [](const auto& placed, float z) { return placed.z < z; };
// how far inside the exact bounds of the lane test the blocked stretches end, m
constexpr double kSureMargin = 1e-3;

// Takes absolute values so that a mirrored axis, with its negative scale, still counts at its full
// size.
float LargestScale(const engine::Transform& t) {
    const glm::vec3 s = glm::abs(t.LocalScale());
    return std::max({s.x, s.y, s.z});
}

// The walk starts at the object itself, so an object counts as its own descendant.
bool IsSelfOrDescendant(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    for (const engine::SceneObject* o = &object; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

}  // namespace

// ---- instance and lifecycle ----

Krel_TrafficPooling* Krel_TrafficPooling::Instance() {
    // A miss falls through to a search of the world, and its result is cached even when null, so
    // the search repeats on each call until a pool exists.
    if (Krel_TrafficPooling* pool = instance->Get()) return pool;
    engine::World* world = engine::World::CurrentOrNull();
    Krel_TrafficPooling* found = world ? world->FindObjectOfType<Krel_TrafficPooling>() : nullptr;
    *instance = engine::Ref<Krel_TrafficPooling>(found);
    return found;
}

bool Krel_TrafficPooling::IsLoweredDifficultyInterval() {
    return *loweredInterval;
}

void Krel_TrafficPooling::OnCreate() {
    // The first live pool keeps the role; a second one does not replace it.
    if (!instance->Get()) *instance = engine::Ref<Krel_TrafficPooling>(this);
    CacheLaneX();
}

void Krel_TrafficPooling::OnStart() {
    if (!mainCamera) mainCamera = GetWorld().FindWithTag("MainCamera");
    CacheLaneX();
    if (lines.empty())
        engine::Log::Error("traffic",
                           "Traffic pool '{}' has no lane markers; no car will be placed. Add the "
                           "four lane markers to its lines.",
                           GetObject().Name());
    // The order matters: the scatter draws from the cars made here, and it uses the starting
    // density before the routine can change it.
    CreateTraffic();
    SpawnInitialTraffic(initialTrafficCount, initialTrafficMinDistance, initialTrafficMaxDistance);
    StartDifficultyRoutine();
}

void Krel_TrafficPooling::OnFrame() {
    if (Krel_GamePlayHandler::IsGameStarted()) AnimateTraffic();
    // Runs each frame until the first frame that finds a stray car, then stops for good.
    if (!isOnceCulpritTurnedOff) CheckStrayCars();
}

void Krel_TrafficPooling::OnDestroy() {
    // Only the registered pool clears the reference, so destroying a spare one leaves the
    // registered pool reachable.
    if (instance->Get() == this) instance->Reset();
    *loweredInterval = false;
}

void Krel_TrafficPooling::CacheLaneX() {
    laneX.clear();
    // A missing marker still gets an entry, so positions in laneX stay equal to lane numbers.
    for (const auto& marker : lines)
        laneX.push_back(marker ? marker->GetTransform().Position().x : 0);
}

// ---- density ----

void Krel_TrafficPooling::IncreaseDifficulty(float gapDifficulty, float spikeChance) {
    trafficGapDifficulty += gapDifficulty;
    spikeChanceAtMax += spikeChance;
}

void Krel_TrafficPooling::TrafficSoundsState(bool state) {
    for (const auto& car : _trafficCars)
        if (car) car->SoundState(state);
}

float Krel_TrafficPooling::GetMinSameLaneSpacing() const {
    return TrafficDensity::SameLaneSpacing(trafficGapDifficulty, minAbsoluteSameLaneSpacing);
}

// Also stores the window in minZ and maxZ, so those two fields show the last window asked for, not
// one kept current as the density changes.
SpawnWindow Krel_TrafficPooling::GetSpawnZWindow() {
    const SpawnWindow w = TrafficDensity::Window(trafficGapDifficulty);
    minZ = w.minZ;
    maxZ = w.maxZ;
    return w;
}

// ---- placement tests ----

bool Krel_TrafficPooling::IsActive(const Krel_TrafficCar& car) const {
    // A held car counts as on whatever its switch says, so it takes up room in the spacing and
    // clipping tests and cannot be handed out as an idle car.
    return car.GetObject().ActiveSelf() || IsHeld(car);
}

bool Krel_TrafficPooling::IsHeld(const Krel_TrafficCar& car) const {
    return held[0] == &car || held[1] == &car;
}

// With the index live only a slice of one lane is read; otherwise, as during the start-up scatter,
// all cars are scanned. Both ways apply the same strict test, so a car exactly minSpacing away
// does not block.
bool Krel_TrafficPooling::LaneHasCarNearZ(int laneIdx, float z, float minSpacing) const {
    if (indexLive) {
        const std::vector<Placed>& lane = LaneOf(laneIdx);
        return HeldNear(laneIdx, z, minSpacing) ||
               NearInLane(
                   std::lower_bound(lane.begin(), lane.end(), z - minSpacing - kIndexSlack, BelowZ),
                   lane.end(), laneIdx, z, minSpacing);
    }
    for (const auto& ref : _trafficCars) {
        const Krel_TrafficCar* car = ref.Get();
        if (!car || !IsActive(*car) || car->GetCurrentLine() != laneIdx) continue;
        if (std::fabs(car->GetTransform().Position().z - z) < minSpacing) return true;
    }
    return false;
}

// Held cars are taken out of the index while they are being placed, so every indexed test has to
// ask about them separately.
bool Krel_TrafficPooling::HeldNear(int laneIdx, float z, float minSpacing) const {
    for (const Krel_TrafficCar* car : held)
        if (car && car->GetCurrentLine() == laneIdx &&
            std::fabs(car->GetTransform().Position().z - z) < minSpacing)
            return true;
    return false;
}

bool Krel_TrafficPooling::NearInLane(PlacedIt from, PlacedIt end, int laneIdx, float z,
                                     float minSpacing) const {
    for (; from != end && from->z <= z + minSpacing + kIndexSlack; ++from)
        if (from->line == laneIdx && std::fabs(from->z - z) < minSpacing) return true;
    return false;
}

// Moves z up by half a spacing for each crowded attempt and returns the number of the first
// attempt whose z is free, with z left there. A return of placeAttempts means that none was free.
// The result matches testing each attempt with LaneHasCarNearZ; the index only makes it cheaper.
int Krel_TrafficPooling::SkipCrowdedAttempts(int laneIdx, float& z, float minSpacing, int attempt) {
    if (!indexLive || laneIdx < 0 || laneIdx >= LaneCount()) {
        for (; attempt < placeAttempts && LaneHasCarNearZ(laneIdx, z, minSpacing); ++attempt)
            z += 0.5f * minSpacing;
        return attempt;
    }
    // the attempts walk up the lane, so one pass over its cars and its blocked stretches in z
    // order serves them all
    const std::vector<Blocked>& blocked = BlockedOf(laneIdx, minSpacing);
    // The stretches are disjoint and ascending, so their upper ends are sorted too, and this finds
    // the first one that does not end below z.
    auto stretch = std::lower_bound(blocked.begin(), blocked.end(), static_cast<double>(z),
                                    [](const Blocked& b, double v) { return b.to < v; });
    if (stretch != blocked.end() &&
        CoversAttempts(*stretch, z, minSpacing, placeAttempts - attempt)) {
        // Even when all attempts are known to fail, z is stepped by the same float additions, so
        // the caller sees the value the slow path would leave.
        for (; attempt < placeAttempts; ++attempt) z += 0.5f * minSpacing;
        return attempt;
    }
    const std::vector<Placed>& lane = LaneOf(laneIdx);
    auto from = lane.end();
    bool found = false;
    for (; attempt < placeAttempts; ++attempt, z += 0.5f * minSpacing) {
        while (stretch != blocked.end() && stretch->to < z) ++stretch;
        // Inside a stretch the attempt is certainly blocked. Outside one it may still be blocked,
        // within the small margin at the ends or by a held car, so the exact tests below decide.
        if (stretch != blocked.end() && stretch->from <= z) continue;
        // The binary search is done once, at the first attempt that needs it; z only grows from
        // then on, so the iterator just moves forward.
        if (!found)
            from = std::lower_bound(lane.begin(), lane.end(), z - minSpacing - kIndexSlack, BelowZ);
        found = true;
        while (from != lane.end() && from->z < z - minSpacing - kIndexSlack) ++from;
        if (!HeldNear(laneIdx, z, minSpacing) &&
            !NearInLane(from, lane.end(), laneIdx, z, minSpacing))
            return attempt;
    }
    return attempt;
}

// True when one stretch contains all `count` attempts starting at z. With z 90, spacing 20 and 5
// attempts, the step is 10 and the last z is 130, so a stretch from 80.001 to 149.999 covers them
// all.
bool Krel_TrafficPooling::CoversAttempts(const Blocked& stretch, float z, float minSpacing,
                                         int count) {
    // The attempts' z values are sums in floats; each sum rounds by at most half an ulp of its
    // result, which is no larger than |z| + count steps, so the last one lies below this bound
    // whatever the rounding.
    const double step = 0.5 * static_cast<double>(minSpacing);
    const double last = static_cast<double>(z) + (count - 1) * step;
    const double rounding = count * (std::fabs(static_cast<double>(z)) + count * step) * 0x1p-23;
    return stretch.from <= static_cast<double>(z) && last + rounding <= stretch.to;
}

// Returns the merged z ranges of the lane that its indexed cars block, computed once per spacing
// and kept until ForgetBlocks marks them stale. For spacing 20 and cars at 100 and 130 the ranges
// 80.001 to 119.999 and 110.001 to 149.999 overlap and become 80.001 to 149.999. Held cars are not
// included. The reference is good only until the lane's blocks are computed again.
const std::vector<Krel_TrafficPooling::Blocked>& Krel_TrafficPooling::BlockedOf(int laneIdx,
                                                                                float minSpacing) {
    LaneBlocks& blocks = blocksByLane[static_cast<size_t>(laneIdx)];
    if (blocks.spacing == minSpacing) return blocks.stretches;
    blocks.spacing = minSpacing;
    blocks.stretches.clear();
    // The lane test is |car z - z| < spacing in floats. Inside these bounds the exact distance
    // is below the spacing by kSureMargin, far more than the float difference can round up
    // (a few millionths of the spacing), so every z there is blocked whatever the rounding.
    const double reach = static_cast<double>(minSpacing) - kSureMargin;
    // A spacing within the margin leaves no range that is surely blocked; the empty list sends
    // every attempt to the exact test.
    if (reach <= 0) return blocks.stretches;
    for (const Placed& p : LaneOf(laneIdx)) {
        const Blocked b{static_cast<double>(p.z) - reach, static_cast<double>(p.z) + reach};
        if (!blocks.stretches.empty() && b.from <= blocks.stretches.back().to)
            blocks.stretches.back().to = std::max(blocks.stretches.back().to, b.to);
        else
            blocks.stretches.push_back(b);
    }
    return blocks.stretches;
}

// A box that belongs to the car itself never clips that car's volume; without this a car would
// collide with its own detection box.
bool Krel_TrafficPooling::Clips(const engine::Bounds& box, const engine::BoxCollider& bound,
                                const Krel_TrafficCar& car, const engine::Bounds& volume) const {
    return !IsSelfOrDescendant(bound.GetObject(), car.GetObject()) && box.Intersects(volume);
}

// Tests the given box against the detection volumes of all cars that are on or held. A car without
// a volume cannot be clipped.
bool Krel_TrafficPooling::CheckIfClipping(const engine::BoxCollider& trafficCarBound) const {
    const engine::Bounds bound = trafficCarBound.GetBounds();
    if (indexLive) {
        for (const Krel_TrafficCar* car : held)
            if (car && car->triggerCollider &&
                Clips(bound, trafficCarBound, *car, car->triggerCollider->GetBounds()))
                return true;
        // The index is sorted by car position, not by volume, so the window is widened by the
        // farthest any indexed volume can reach from its car. All lanes are read because a volume
        // can stick out into a neighbouring one.
        const float from = bound.Min().z - volumeReach - kIndexSlack;
        const float to = bound.Max().z + volumeReach + kIndexSlack;
        for (const std::vector<Placed>& lane : lanesByZ) {
            auto it = std::lower_bound(lane.begin(), lane.end(), from, BelowZ);
            for (; it != lane.end() && it->z <= to; ++it) {
                const engine::BoxCollider* volume = it->car->triggerCollider.Get();
                if (volume && Clips(bound, trafficCarBound, *it->car, volume->GetBounds()))
                    return true;
            }
        }
        return false;
    }
    for (const auto& ref : _trafficCars) {
        const Krel_TrafficCar* car = ref.Get();
        if (!car || !IsActive(*car) || !car->triggerCollider) continue;
        if (IsSelfOrDescendant(trafficCarBound.GetObject(), car->GetObject())) continue;
        if (bound.Intersects(car->triggerCollider->GetBounds())) return true;
    }
    return false;
}

// ---- placement ----

glm::vec3 Krel_TrafficPooling::LaneMarker(int laneIdx) const {
    // During a recycling walk the copy taken by BuildLaneIndex is used. Otherwise the marker is
    // read from the scene, with the origin standing in for a missing one. The lane number must be
    // valid.
    if (indexLive) return markerAt[static_cast<size_t>(laneIdx)];
    const engine::SceneObject* marker = lines[static_cast<size_t>(laneIdx)].Get();
    return marker ? marker->GetTransform().Position() : glm::vec3(0.0f);
}

// Tries up to placeAttempts spots up the lane from the jittered target. The car is really moved to
// a spot before its volume is tested there, so a failed call can leave it at the last spot tried,
// with its line changed; callers that give up switch it off. An invalid lane returns before
// anything is touched.
bool Krel_TrafficPooling::TryPlaceCar(Krel_TrafficCar& car, int laneIdx, float targetZ,
                                      float minSpacing, float jitter) {
    if (laneIdx < 0 || laneIdx >= LaneCount()) {
        engine::Log::Warning("traffic",
                             "Lane {} does not exist ({} lane markers); car '{}' stays put.",
                             laneIdx, LaneCount(), car.GetObject().Name());
        return false;
    }
    const glm::vec3 lane = LaneMarker(laneIdx);
    float z = targetZ + engine::Random::Range(-jitter, jitter);
    const TrafficType type = Krel_GamePlayHandler::CurrentTrafficType();
    for (int attempt = 0; attempt < placeAttempts; ++attempt) {
        // Crowded spots and clipping spots draw on the same budget: if this call uses up three
        // attempts, only the rest remain for the clipping test.
        attempt = SkipCrowdedAttempts(laneIdx, z, minSpacing, attempt);
        if (attempt == placeAttempts) break;
        car.SetCurrentLine(laneIdx);
        engine::Transform& t = car.GetTransform();
        t.SetPosition({lane.x + engine::Random::Range(-0.1f, 0.1f), lane.y, z});
        // A traffic type other than these two leaves the car's rotation as it was.
        if (type == TrafficType::OneWay) {
            t.SetRotation(glm::quat(1, 0, 0, 0));
        } else if (type == TrafficType::TwoWay) {
            const bool oncoming = TrafficDensity::FacesOncoming(true, lane.x);
            t.SetRotation(oncoming ? glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0))
                                   : glm::quat(1, 0, 0, 0));
        }
        // Done for each spot tried, so a car rejected for clipping has its speed and lane-change
        // state reset again at the next one.
        car.OnReAligned();
        if (car.triggerCollider && CheckIfClipping(*car.triggerCollider)) {
            z += 0.5f * minSpacing;
            continue;
        }
        return true;
    }
    return false;
}

// ---- spike blocks ----

bool Krel_TrafficPooling::TrySpikeBlock(float baseZ) {
    const float chance = TrafficDensity::SpikeChance(trafficGapDifficulty, spikeChanceAtMax);
    if (engine::Random::Value() > chance) return false;
    const float s = GetMinSameLaneSpacing();
    placedX.clear();
    const int openLane = engine::Random::Range(0, LaneCount());
    const bool laid = LaySpikeBlock(baseZ, openLane, s);
    // every block drawn is traced, also one that ran out of cars, so balancing runs see how
    // often the walls really close the road
    GameEvents::Raise("spike_block", {{"cars", static_cast<int>(placedX.size())},
                                      {"open_lane", openLane},
                                      {"z", static_cast<double>(baseZ)}});
    return laid;
}

// Lays one idle car in each lane but the open one, each up to 10 m either side of baseZ before the
// jitter. Fails at the first lane for which no idle car is left or no spot is found.
bool Krel_TrafficPooling::LaySpikeBlock(float baseZ, int openLane, float spacing) {
    for (int lane = 0; lane < LaneCount(); ++lane) {
        if (lane == openLane) continue;
        Krel_TrafficCar* car = NextUnpickedIdleCar();
        if (!car) return false;
        const float x = LaneMarker(lane).x;
        const bool tooClose = std::any_of(placedX.begin(), placedX.end(), [&](float used) {
            return std::fabs(used - x) < minBikeGap;
        });
        // Lanes whose markers lie closer than minBikeGap to one already filled are left out: with
        // a gap of 2, markers at x 0 and 1.5 get one car between them. The car found above is not
        // marked as picked in that case.
        if (tooClose) continue;
        picked.emplace_back(car);
        // The car is marked before it is placed, so a failed placement uses it up for later blocks
        // as well.
        pickedSlots.Set(car->PoolSlot(), true);
        const float target = baseZ + engine::Random::Range(-10.0f, 10.0f);
        Hold(*car, 1);
        const bool placed = TryPlaceCar(*car, lane, target, spacing, zJitter);
        // The recycled car comes on before the block's cars, in the order the rules switch them
        // on. Held, it counts as on already, so a block that lays no car leaves its body out of
        // the simulation, as a failed placement does.
        if (Krel_TrafficCar* recycled = held[0]; placed && recycled)
            recycled->GetObject().SetActive(true);
        Release(*car, 1, placed);
        if (!placed) return false;
        placedX.push_back(x);
    }
    return true;
}

// Goes through the slots that are idle and not picked, lowest first, and returns null when none is
// left.
Krel_TrafficCar* Krel_TrafficPooling::NextUnpickedIdleCar() const {
    for (int slot = idleSlots.FirstWithout(pickedSlots, 0); slot >= 0;
         slot = idleSlots.FirstWithout(pickedSlots, slot + 1)) {
        Krel_TrafficCar* c = _trafficCars[static_cast<size_t>(slot)].Get();
        // The idle bit alone is not enough: a switched-off car being recycled is held but still
        // has its bit set, and must not be put into the block as well.
        if (c && !IsActive(*c)) return c;
    }
    return nullptr;
}

void Krel_TrafficPooling::CarSwitched(int slot, bool on) {
    // The check drops reports that carry no slot of this pool, such as the -1 of a car that has
    // not joined one.
    if (slot >= 0 && static_cast<size_t>(slot) < _trafficCars.size()) idleSlots.Set(slot, !on);
}

// ---- recycling ----

void Krel_TrafficPooling::ReAlignTraffic(Krel_TrafficCar& car) {
    // With no lanes there is nowhere to put the car, so it is switched off.
    if (LaneCount() == 0) {
        car.GetObject().SetActive(false);
        return;
    }
    Hold(car, 0);
    const bool placed = PlaceRealigned(car);
    Release(car, 0, placed);
}

// Tries a spike block first, then random lanes, moving the target up by 0.3 to 0.6 of the spacing
// after each failure, which is 6 to 12 m for a spacing of 20. TryPlaceCar makes its own attempts
// inside each of these. When a block is laid, the recycled car is not moved by this call.
bool Krel_TrafficPooling::PlaceRealigned(Krel_TrafficCar& car) {
    const SpawnWindow w = GetSpawnZWindow();
    float baseZ = RiderZ() + engine::Random::Range(w.minZ, w.maxZ);
    const float s = GetMinSameLaneSpacing();
    if (TrySpikeBlock(baseZ)) return true;
    for (int attempt = 0; attempt < placeAttempts; ++attempt) {
        const int lane = engine::Random::Range(0, LaneCount());
        if (TryPlaceCar(car, lane, baseZ, s, zJitter)) return true;
        baseZ += engine::Random::Range(0.3f * s, 0.6f * s);
    }
    return false;
}

// Must come before the car's line or position changes, because UnindexCar finds it by both. Level
// 0 is the recycled car and level 1 the block car being laid, so the two can be held at the same
// time.
void Krel_TrafficPooling::Hold(Krel_TrafficCar& car, int level) {
    // the index holds exactly the cars switched on: an idle car has nothing to leave
    if (indexLive && car.GetObject().ActiveSelf()) UnindexCar(car);
    held[static_cast<size_t>(level)] = &car;
}

// Ends a Hold of the same level. The car is indexed last, at its final line and z, and only if it
// really is on.
void Krel_TrafficPooling::Release(Krel_TrafficCar& car, int level, bool on) {
    held[static_cast<size_t>(level)] = nullptr;
    car.GetObject().SetActive(on);
    if (indexLive && car.GetObject().ActiveSelf()) IndexCar(car);
}

// ---- lane index ----

size_t Krel_TrafficPooling::LaneSlot(int line) const {
    // Lines outside the lanes share one extra slot at the end, so such cars still take part in
    // clipping tests: with four lanes, line -1 or 7 goes to slot 4.
    const bool onLane = line >= 0 && line < LaneCount();
    return onLane ? static_cast<size_t>(line) : lanesByZ.size() - 1;
}

std::vector<Krel_TrafficPooling::Placed>& Krel_TrafficPooling::LaneOf(int line) {
    return lanesByZ[LaneSlot(line)];
}

const std::vector<Krel_TrafficPooling::Placed>& Krel_TrafficPooling::LaneOf(int line) const {
    return lanesByZ[LaneSlot(line)];
}

void Krel_TrafficPooling::BuildLaneIndex() {
    lanesByZ.resize(static_cast<size_t>(LaneCount()) + 1);
    blocksByLane.resize(static_cast<size_t>(LaneCount()));
    // placement moves no marker, so one read of each serves the frame's tries
    markerAt.resize(static_cast<size_t>(LaneCount()));
    for (int i = 0; i < LaneCount(); ++i) markerAt[static_cast<size_t>(i)] = LaneMarker(i);
    // room for every car in any one lane, so that a recycle never grows a lane mid-ride
    for (auto& lane : lanesByZ) {
        lane.clear();
        lane.reserve(_trafficCars.size());
    }
    for (LaneBlocks& blocks : blocksByLane) {
        // Marks the stretches as not computed; BlockedOf fills them when the lane is first asked
        // about.
        blocks.spacing = -1;
        blocks.stretches.reserve(_trafficCars.size());
    }
    volumeReach = 0;
    for (const auto& ref : _trafficCars)
        if (const Krel_TrafficCar* car = ref.Get(); car && car->GetObject().ActiveSelf())
            IndexCar(*car);
}

// Gives a radius around the car's position that its detection box cannot leave, whichever way it
// is turned. A box centre 3 m away with a half diagonal of 4 m gives 7 m at scale 1.
float Krel_TrafficPooling::VolumeReach(const Krel_TrafficCar& car) {
    const engine::BoxCollider* volume = car.triggerCollider.Get();
    if (!volume) return 0;
    // The box's centre is carried into the car's frame; its half size is stretched by each
    // level's largest scale, since no turn on the way can carry a corner farther than that.
    const engine::SceneObject* root = &car.GetObject();
    const engine::Transform& own = volume->GetTransform();
    glm::vec3 centre = volume->Center();
    float half = glm::length(glm::abs(own.LocalScale() * volume->Size()) * 0.5f);
    const engine::SceneObject* o = &volume->GetObject();
    for (; o && o != root; o = o->Parent()) {
        const engine::Transform& t = o->GetTransform();
        centre = t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * centre);
        if (&t != &own) half *= LargestScale(t);
    }
    if (!o) return std::numeric_limits<float>::infinity();  // not the car's own: test them all
    float stretch = 1;
    // The car's own scale and that of its parents apply to centre and box alike, so they multiply
    // the whole radius.
    for (; o; o = o->Parent()) stretch *= LargestScale(o->GetTransform());
    return stretch * (glm::length(centre) + half);
}

// Must follow any change to a lane's indexed cars, or BlockedOf would go on returning ranges for
// the old set.
void Krel_TrafficPooling::ForgetBlocks(int line) {
    if (line >= 0 && line < LaneCount()) blocksByLane[static_cast<size_t>(line)].spacing = -1;
}

void Krel_TrafficPooling::IndexCar(const Krel_TrafficCar& car) {
    Placed p;
    p.z = car.GetTransform().Position().z;
    p.line = car.GetCurrentLine();
    p.car = &car;
    // The reach only grows while the index lives and is not reduced when a car leaves; a value too
    // large merely widens the clipping window.
    volumeReach = std::max(volumeReach, VolumeReach(car));
    ForgetBlocks(car.GetCurrentLine());
    std::vector<Placed>& lane = LaneOf(car.GetCurrentLine());
    // Inserting after entries of equal z keeps the lane sorted, which all the binary searches rely
    // on.
    const auto at = std::upper_bound(lane.begin(), lane.end(), p.z,
                                     [](float v, const Placed& q) { return v < q.z; });
    lane.insert(at, p);
}

void Krel_TrafficPooling::UnindexCar(const Krel_TrafficCar& car) {
    // indexed cars stay where they were indexed, so the car is found by its z in its own lane
    ForgetBlocks(car.GetCurrentLine());
    std::vector<Placed>& own = LaneOf(car.GetCurrentLine());
    const float z = car.GetTransform().Position().z;
    auto it = std::lower_bound(own.begin(), own.end(), z, BelowZ);
    // Several cars can share a z, so the equal entries are walked until the pointer matches.
    for (; it != own.end() && it->z == z; ++it)
        if (it->car == &car) {
            own.erase(it);
            return;
        }
    assert(false && "an indexed car is found in its lane at its z");
}

// Walks all cars, idle ones too, so a car switched off after a failed placement gets another try
// on a later frame once it is out of range. Without a camera nothing is recycled.
void Krel_TrafficPooling::AnimateTraffic() {
    const engine::SceneObject* camera = mainCamera.Get();
    if (!camera) return;
    const float c = camera->GetTransform().Position().z;
    const auto back = static_cast<float>(backwardTrafficRealignDistance);
    const auto ahead = static_cast<float>(forwardTrafficRealignDistance);
    // by index: a recycle never adds cars, but keep the walk independent of the vector anyway
    for (size_t i = 0; i < _trafficCars.size(); ++i) {
        Krel_TrafficCar* car = _trafficCars[i].Get();
        if (!car) continue;
        if (!TrafficDensity::IsOutOfRange(c, car->GetTransform().Position().z, back, ahead))
            continue;
        // made at the first recycle of the frame: nothing has moved yet, and a frame that
        // recycles nothing needs no index
        if (!indexLive) BuildLaneIndex();
        // Set only after the index is built: LaneMarker reads the scene while this is false, and
        // set earlier it would read the very copies that are being filled.
        indexLive = true;
        ReAlignTraffic(*car);
    }
    // Cars drive on after this, so the stored z values hold for this walk only and the next frame
    // that recycles builds a new index.
    indexLive = false;
}

float Krel_TrafficPooling::RiderZ() const {
    const engine::SceneObject* rider = Krel_GamePlayHandler::Rider();
    return rider ? rider->GetTransform().Position().z : 0.0f;
}

// ---- start-up scatter and stray-car check ----

void Krel_TrafficPooling::CreateTraffic() {
    engine::SceneObject& box = GetWorld().CreateObject("Traffic Container");
    container = &box;
    int count = 0;
    // A negative frequence counts as 0, in line with the creation loop, which then makes no car.
    for (const TrafficCars& entry : trafficCars) count += std::max(0, entry.frequence);
    idleSlots.Reset(count);
    pickedSlots.Reset(count);
    picked.reserve(static_cast<size_t>(count));  // a car is picked once at most
    placedX.reserve(lines.size());               // a block lays a car a lane at most
    const BikeController* bike = Krel_GamePlayHandler::RiderBike();
    const float riderBase = bike ? bike->GetLastFrameBaseSpeed() : 0.0f;
    for (const TrafficCars& entry : trafficCars) {
        for (int i = 0; i < entry.frequence; ++i) {
            engine::SceneObject& made =
                GetWorld().Instantiate(entry.trafficCar, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
            auto* car = made.GetComponent<Krel_TrafficCar>();
            if (!car) {
                engine::Log::Error("traffic",
                                   "Traffic template '{}' has no Krel_TrafficCar; its instances "
                                   "are not used.",
                                   entry.trafficCar.name);
                GetWorld().Destroy(made);
                // Further copies of the same template would lack the component too, so the rest of
                // this entry is skipped.
                break;
            }
            // The slot is the car's index in _trafficCars, and the car is added before it joins,
            // so that its first on or off report finds a valid slot. Skipped templates leave no
            // gaps.
            const auto slot = static_cast<int>(_trafficCars.size());
            _trafficCars.emplace_back(car);
            car->GetBikeController(riderBase);
            car->JoinPool(*this, slot);
            made.SetActive(false);
            idleSlots.Set(slot, true);
            made.SetParent(&box, true);
        }
    }
}

// Scatters cars ahead of the rider by `count` random draws. The same car can be drawn more than
// once and is then moved again, so fewer than `count` cars may end up on the road. Without a
// rider, cars or lanes nothing is placed.
void Krel_TrafficPooling::SpawnInitialTraffic(int count, float minDistance, float maxDistance) {
    const engine::SceneObject* rider = Krel_GamePlayHandler::Rider();
    if (!rider || _trafficCars.empty() || LaneCount() == 0) return;
    const float s = GetMinSameLaneSpacing();
    const float riderZ = rider->GetTransform().Position().z;
    for (int n = 0; n < count; ++n) {
        const auto pick =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_trafficCars.size())));
        Krel_TrafficCar* car = _trafficCars[pick].Get();
        if (!car) continue;
        car->GetObject().SetActive(true);
        initialTrafficCars.emplace_back(car);
        float zTarget = riderZ + engine::Random::Range(minDistance, maxDistance);
        // Keeps the target at least 10 m ahead: with the rider at 100, a draw of 105 becomes 110.
        // The jitter is added later and can still bring the car up to 4 m closer.
        if (zTarget <= riderZ + 10.0f) zTarget = riderZ + 10.0f;
        bool placed = false;
        for (int attempt = 0; attempt < placeAttempts && !placed; ++attempt) {
            const int lane = engine::Random::Range(0, LaneCount());
            placed = TryPlaceCar(*car, lane, zTarget, s, zJitter);
            if (!placed) zTarget += 0.4f * s;
        }
        if (!placed) car->GetObject().SetActive(false);
    }
}

// A placed car takes its marker's y, while the template was instantiated at 0, so a height of
// exactly 0 picks out a car that was not put on a lane. This relies on the markers standing at
// another height. All matches of the frame are switched off, and culpritCar keeps the last one.
void Krel_TrafficPooling::CheckStrayCars() {
    bool found = false;
    for (const auto& ref : initialTrafficCars) {
        Krel_TrafficCar* car = ref.Get();
        if (!car || car->GetTransform().Position().y != 0.0f) continue;
        car->GetObject().SetActive(false);
        culpritCar = &car->GetObject();
        found = true;
    }
    if (found) isOnceCulpritTurnedOff = true;
}

// ---- difficulty routine ----

void Krel_TrafficPooling::StartDifficultyRoutine() {
    if (Krel_GamePlayHandler::CurrentRunMode() == ModeEnum::policePursuit) return;
    StartRoutine(DecreaseDifficultyOnIntervals());
}

// Alternates equal spans of normal and lowered density: with a wait of 30 s it is normal up to 30,
// lowered up to 60, then normal again. The run mode is checked only between full cycles, so the
// saved values are restored before the loop can end.
engine::Routine Krel_TrafficPooling::DecreaseDifficultyOnIntervals() {
    while (Krel_GamePlayHandler::CurrentRunMode() != ModeEnum::policePursuit) {
        co_await engine::WaitSeconds{waitToAlterDifficulty};
        currerntGapDifficulty = trafficGapDifficulty;
        currentSpikeChance = spikeChanceAtMax;
        trafficGapDifficulty = 0.5f;
        spikeChanceAtMax = 0.2f;
        *loweredInterval = true;
        co_await engine::WaitSeconds{waitToAlterDifficulty};
        *loweredInterval = false;
        trafficGapDifficulty = currerntGapDifficulty;
        spikeChanceAtMax = currentSpikeChance;
    }
}

}  // namespace game
