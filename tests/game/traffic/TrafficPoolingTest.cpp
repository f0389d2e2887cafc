/*
 * Checks that the traffic pool scatters, places and recycles cars without overlaps, and that its
 * spike blocks leave a lane open. Tests build a pool through the fixture, usually with the rider
 * taken away so the cars start idle, then either call the pool's placement methods directly or
 * step frames. Random draws come from the fixture's seed, and the rider and flow controller are
 * shared between the pool and the test. Loops that build several pools in one world switch the
 * cars off and destroy pool and markers after each case, so that old traffic does not stand in the
 * next case's road.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "TrafficFixture.h"
#include "bench/support/HeapCounter.h"
#include "content/traffic/TrafficScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/LogCapture.h"
#include "game/core/GameEvents.h"

namespace game::testing {
namespace {

// The index is the lane number, left to right. Neighbours are 3.5 apart and the outer two 10.5,
// which is the only pair wide enough for a 10 m gap.
const std::vector<float> roadLanes{-5.25f, -1.75f, 1.75f, 5.25f};

class TrafficPooling : public TrafficFixture {};

/// The last spike block the trace was told of, for as long as it lives.
struct SpikeBlockTrace {
    // The handler is registered under this object's address, which is also the key the destructor
    // uses to remove it. It writes through the captured pointer, so it must not outlive the
    // object.
    SpikeBlockTrace() {
        GameEvents::Raised().Add(this, [this](std::string_view name, GameEvents::Fields fields) {
            if (name != "spike_block") return;
            for (const EventField& f : fields) {
                // std::get throws if the field holds another type, so a count sent as anything but
                // a double fails the test instead of being missed.
                if (f.key == "cars") cars = std::get<double>(f.value);
                if (f.key == "open_lane") openLane = std::get<double>(f.value);
            }
        });
    }
    ~SpikeBlockTrace() { GameEvents::Raised().Remove(this); }
    // A copy would never have been registered itself, yet its destructor would still try to remove
    // its own address, so copying is ruled out.
    SpikeBlockTrace(const SpikeBlockTrace&) = delete;
    SpikeBlockTrace& operator=(const SpikeBlockTrace&) = delete;
    // -1 marks that no block has been reported, since neither a car count nor a lane index can be
    // negative.
    double cars = -1;
    double openLane = -1;
};

TEST_F(TrafficPooling, StartUpScattersCarsAheadWithoutOverlappingVolumes) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 12, /*scatter=*/true);
    ASSERT_EQ(pool._trafficCars.size(), 12u);
    EXPECT_EQ(pool.initialTrafficCars.size(), 7u);
    // Without one active car the loop below would skip everything and pass without checking a
    // position.
    ASSERT_GT(ActiveCars(pool), 0);
    for (const auto& ref : pool._trafficCars) {
        const Krel_TrafficCar& car = *ref;
        EXPECT_EQ(car.GetObject().Parent(), pool.container.Get());
        if (!car.GetObject().ActiveSelf()) continue;
        const glm::vec3 p = car.GetTransform().Position();
        EXPECT_GT(p.z, 10.0f);
        EXPECT_FLOAT_EQ(p.y, laneY);
        // Ties the lane number a car stores to where it stands: it may sit up to a tenth of a
        // metre off its marker, with a little room for rounding.
        EXPECT_NEAR(p.x, roadLanes[static_cast<size_t>(car.GetCurrentLine())], 0.1001f);
        EXPECT_FALSE(pool.CheckIfClipping(*car.triggerCollider));
    }
    // Further frames give the pool the chance to look for a car at height 0. Placed cars stand at
    // laneY, 0.05, so none may be switched off.
    harness.StepFrames(2);
    EXPECT_FALSE(pool.isOnceCulpritTurnedOff) << "no placed car sits at height 0";
}

// The pool started without scattering, so the test itself switches a car on at y = 0 and adds it
// to the initial cars. One frame is then enough for the pool to find it, switch it off and
// remember it as the culprit.
TEST_F(TrafficPooling, StrayCarAtHeightZeroIsSwitchedOffOnce) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 3);
    Krel_TrafficCar& stray = *pool._trafficCars[0];
    stray.GetObject().SetActive(true);
    stray.GetTransform().SetPosition({1.75f, 0.0f, 60.0f});
    pool.initialTrafficCars.emplace_back(&stray);
    harness.StepFrames(1);
    EXPECT_FALSE(stray.GetObject().ActiveSelf());
    EXPECT_TRUE(pool.isOnceCulpritTurnedOff);
    EXPECT_EQ(pool.culpritCar.Get(), &stray.GetObject());
}

TEST_F(TrafficPooling, SpikeBlocksLeaveOneLaneOpenAndKeepTheirGap) {
    struct Case {
        const char* name;
        std::vector<float> lanes;
        size_t minCars;
        size_t maxCars;
    } cases[] = {
        {"lanes 12 apart: three cars", {-18.0f, -6.0f, 6.0f, 18.0f}, 3, 3},
        // only the two outer lanes are 10 apart; with one of them open a single car is left
        {"lanes 3.5 apart, 10 m gap: closer lanes are skipped", roadLanes, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Krel_TrafficPooling& pool = MakePool(c.lanes, 8);
        pool.trafficGapDifficulty = 4.0f;  // chance 1.4: a block every time
        ASSERT_TRUE(pool.TrySpikeBlock(200.0f));
        // placedX holds the x of the cars laid by the latest block, so its size is the number of
        // cars in that block.
        EXPECT_GE(pool.placedX.size(), c.minCars);
        EXPECT_LE(pool.placedX.size(), c.maxCars);
        // Catches a car that was switched on but never placed, or placed without being recorded.
        EXPECT_EQ(static_cast<size_t>(ActiveCars(pool)), pool.placedX.size());
        for (size_t i = 0; i < pool.placedX.size(); ++i)
            for (size_t j = i + 1; j < pool.placedX.size(); ++j)
                EXPECT_GE(std::fabs(pool.placedX[i] - pool.placedX[j]), 10.0f);
        for (const auto& car : pool._trafficCars) {
            if (!car->GetObject().ActiveSelf()) continue;
            // The slack adds up to 44 m around the requested z, so a block may be staggered along
            // the road but still reads as one block.
            EXPECT_NEAR(car->GetTransform().Position().z, 200.0f, 10.0f + 4.0f + 5 * 6.0f);
        }
        // The list of markers is copied first because the pool that holds it is destroyed before
        // the markers are.
        const auto lanes = pool.lines;
        for (const auto& car : pool._trafficCars) car->GetObject().SetActive(false);
        World().Destroy(pool.GetObject());
        for (const auto& lane : lanes) World().Destroy(*lane);
    }
}

TEST_F(TrafficPooling, TheFirstSpikeBlockTakesNoHeapBlock) {
    if (!bench::HeapCounter::Counting()) GTEST_SKIP() << "no allocation counter in this build";
    // four lanes 12 apart: the block lays a car in three of them, the most a block ever lays
    Krel_TrafficPooling& pool = MakePool({-18.0f, -6.0f, 6.0f, 18.0f}, 8);
    pool.trafficGapDifficulty = 4.0f;  // a block every time
    // Read after the pool has been built and started, so only the block itself is measured. As it
    // is this pool's first block, any buffer it fills must already have its room.
    const uint64_t before = bench::HeapCounter::Allocations();
    ASSERT_TRUE(pool.TrySpikeBlock(200.0f));
    EXPECT_EQ(bench::HeapCounter::Allocations() - before, 0u);
    // Confirms that the full three cars were laid, since a smaller block would make the allocation
    // count prove less.
    EXPECT_EQ(pool.placedX.size(), 3u);
}

TEST_F(TrafficPooling, OnTheShippedRoadASpikeBlockOfThreeCarsLeavesExactlyOneLaneOpen) {
    Krel_TrafficPooling& pool = content::TrafficScene::Build(World(), rider);
    // The rider has to be away during the first frame, when the pool makes its cars. He is given
    // back afterwards for the blocks that follow.
    SetRider(nullptr);  // nothing scattered: every car idle
    harness.StepFrames(1);
    SetRider(rider);
    ASSERT_EQ(pool.LaneCount(), 4);
    pool.trafficGapDifficulty = 4.0f;  // a block on every draw
    SpikeBlockTrace traced;
    std::set<int> openLanes;
    // every vehicle kind takes its turn: five blocks of three use 15 of the 17 cars
    for (int block = 0; block < 5; ++block) {
        SCOPED_TRACE(block);
        // Blocks lie 300 m apart, at 300, 600 and so on up to 1500, so the 50 m filter below can
        // tell one block's cars from its neighbours'.
        const float z = 300.0f * static_cast<float>(block + 1);
        ASSERT_TRUE(pool.TrySpikeBlock(z));
        EXPECT_EQ(pool.placedX.size(), 3u);
        int carsInLane[4] = {0, 0, 0, 0};
        for (const auto& car : pool._trafficCars) {
            const glm::vec3 p = car->GetTransform().Position();
            if (!car->GetObject().ActiveSelf() || std::fabs(p.z - z) > 50.0f) continue;
            EXPECT_NEAR(p.x, pool.LaneX()[static_cast<size_t>(car->GetCurrentLine())], 0.1001f);
            EXPECT_FALSE(pool.CheckIfClipping(*car->triggerCollider));
            ++carsInLane[car->GetCurrentLine()];
        }
        const auto open = std::find(std::begin(carsInLane), std::end(carsInLane), 0);
        // If no lane were open, find would return the end and the lane number below would be 4, so
        // the test stops here.
        ASSERT_NE(open, std::end(carsInLane));
        EXPECT_EQ(std::count(std::begin(carsInLane), std::end(carsInLane), 0), 1);
        // Together with the single empty lane, this rules out two cars sharing a lane while
        // another lane stays empty.
        EXPECT_EQ(std::count(std::begin(carsInLane), std::end(carsInLane), 1), 3);
        const auto openLane = static_cast<int>(open - std::begin(carsInLane));
        openLanes.insert(openLane);
        EXPECT_EQ(traced.cars, 3.0) << "the trace tells the block";
        // Compares the reported lane with the one worked out from where the cars stand, so the
        // event cannot drift from the road.
        EXPECT_EQ(traced.openLane, openLane);
    }
    // The set keeps distinct lanes only, so five blocks that all left the same lane open would
    // give a size of 1.
    EXPECT_GT(openLanes.size(), 1u) << "the open lane is drawn anew for each block";
}

// Three cars are just enough for one block. Switching them off makes them idle again, but having
// been picked still rules them out, so the second block finds no car to lay.
TEST_F(TrafficPooling, CarsOnceInASpikeBlockAreNeverDrawnAgain) {
    Krel_TrafficPooling& pool = MakePool({-18.0f, -6.0f, 6.0f, 18.0f}, 3);
    pool.trafficGapDifficulty = 4.0f;
    ASSERT_TRUE(pool.TrySpikeBlock(200.0f));
    for (const auto& car : pool._trafficCars) car->GetObject().SetActive(false);
    EXPECT_FALSE(pool.TrySpikeBlock(400.0f)) << "every idle car has been picked once";
    EXPECT_EQ(ActiveCars(pool), 0);
}

TEST_F(TrafficPooling, SpikeBlocksDrawTheFirstIdleUnpickedCarsInPoolOrder) {
    Krel_TrafficPooling& pool = MakePool({-18.0f, -6.0f, 6.0f, 18.0f}, 8);
    pool.trafficGapDifficulty = 4.0f;
    auto car = [&](size_t slot) -> Krel_TrafficCar& { return *pool._trafficCars[slot]; };
    // Reads the picked list as slot numbers in the order of picking. The list grows over the
    // pool's life, so each expectation below repeats the earlier picks.
    auto slotsPicked = [&] {
        std::vector<int> slots;
        for (const auto& ref : pool.picked) slots.push_back(ref->PoolSlot());
        return slots;
    };
    auto park = [&](size_t slot, float z) {  // switched on from outside the pool, out of the way
        car(slot).GetObject().SetActive(true);
        car(slot).GetTransform().SetPosition({30.0f, laneY, z});
    };
    // Slots 0 and 2 are active, so the first block must step over them and take 1, 3 and 4.
    park(0, -500.0f);
    park(2, -600.0f);
    ASSERT_TRUE(pool.TrySpikeBlock(200.0f));
    EXPECT_EQ(slotsPicked(), (std::vector{1, 3, 4})) << "cars riding are passed over";

    car(0).GetObject().SetActive(false);
    car(2).GetObject().SetActive(false);
    // a car whose behaviour alone is off still rides, so it is passed over too
    park(5, -700.0f);
    car(5).SetEnabled(false);
    // The search starts again from slot 0 and does not carry on after 4: slots 0 and 2 are idle
    // again and still unpicked, 5 is riding, so 6 comes third.
    ASSERT_TRUE(pool.TrySpikeBlock(400.0f));
    EXPECT_EQ(slotsPicked(), (std::vector{1, 3, 4, 0, 2, 6})) << "switched off again: drawn";

    EXPECT_FALSE(pool.TrySpikeBlock(600.0f)) << "car 7 alone is left";
    // The refused block has still used up car 7: a car counts as picked once it is drawn, even if
    // no block comes of it.
    EXPECT_EQ(slotsPicked(), (std::vector{1, 3, 4, 0, 2, 6, 7}));
}

TEST_F(TrafficPooling, NoSpikeBlockWhenTheChanceIsZero) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 4);
    pool.trafficGapDifficulty = 0.0f;
    // The chance is the product of the gap difficulty and its maximum, so a gap of 0 makes it 0.
    // Repeating the call shows that no draw gets through, not just the first.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(pool.TrySpikeBlock(200.0f));
    EXPECT_EQ(ActiveCars(pool), 0);
}

TEST_F(TrafficPooling, RecyclesOnlyCarsStrictlyOutOfRange) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    // With no chance of a spike block, the recycled car can only be placed singly, which the
    // bounds on z below depend on.
    pool.spikeChanceAtMax = 0.0f;
    flow->SetGameStarted(true);
    Krel_TrafficCar& stays = *pool._trafficCars[0];
    Krel_TrafficCar& goes = *pool._trafficCars[1];
    rider->GetTransform().SetPosition({1.75f, 0.0f, 1000.0f});
    for (auto* car : {&stays, &goes}) car->GetObject().SetActive(true);
    // 900 is exactly 100 behind the rider at 1000 and stays, while 899.999 is a millimetre further
    // and goes.
    stays.GetTransform().SetPosition({-5.25f, laneY, 900.0f});
    goes.GetTransform().SetPosition({5.25f, laneY, 899.999f});
    // Called directly rather than through a frame, so the cars do not drive on and the unmoved one
    // can be compared with 900.
    pool.AnimateTraffic();
    EXPECT_FLOAT_EQ(stays.GetTransform().Position().z, 900.0f);
    const float z = goes.GetTransform().Position().z;
    const SpawnWindow w = pool.GetSpawnZWindow();
    // The window counts from the rider's z. Jitter can take 4 m off the near end, while the far
    // end also allows for tries that move further up the road.
    EXPECT_GE(z, 1000.0f + w.minZ - 4.0f);
    EXPECT_LE(z, 1000.0f + w.maxZ + 4.0f + 6 * 0.6f * pool.GetMinSameLaneSpacing());
}

// Recycling narrows each placement test to the cars near it; a car placed one at a time outside
// the recycle walks the whole pool. On crowded roads, where most tries fail, both must place
// the same cars at the same places and leave the same ones idle.
TEST_F(TrafficPooling, RecyclingPlacesCarsAsTheTestsOverTheWholePoolDo) {
    struct Parked {
        int lane;
        float z;  ///< ahead of the rider, who stands at 1000
    };
    struct Case {
        const char* name;
        std::vector<Parked> riding;
        float gap;  ///< difficulty: the spacing and the spawn window
    };
    std::vector<Parked> fullRoad, spacedBySpacing, oneLaneOpen;
    // Thirty cars per lane, 12.5 apart from 150 to 512.5, make 120. The 3 m shift per lane keeps
    // the rows from lining up. At gap 0.5 the spacing is 23.5, so no point between two neighbours
    // is far enough from both.
    for (int lane = 0; lane < 4; ++lane)
        for (float z = 150; z < 520; z += 12.5f) fullRoad.push_back({lane, z + 3.0f * lane});
    // at g = 1 the spacing is 12: cars 25 apart leave gaps of a metre that the narrowed test
    // must find just where the exact one does
    for (int lane = 0; lane < 4; ++lane)
        for (float z = 130; z < 420; z += 25.0f) spacedBySpacing.push_back({lane, z});
    // Lane 3 is left empty, so a car can find room there while tries in the other three lanes meet
    // the same 12.5 m rows.
    for (int lane = 0; lane < 3; ++lane)
        for (float z = 150; z < 520; z += 12.5f) oneLaneOpen.push_back({lane, z});
    const Case cases[] = {
        {"every lane full: every try fails", fullRoad, 0.5f},
        {"narrow gaps between cars", spacedBySpacing, 1.0f},
        {"one lane open", oneLaneOpen, 0.5f},
        {"an empty road", {}, 0.5f},
    };
    constexpr int recycled = 12;  // idle cars far behind, each recycled in turn
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The riding cars take the first slots and the idle ones the last twelve, which is how lay
        // and the final count tell them apart.
        Krel_TrafficPooling& pool =
            MakePool(roadLanes, static_cast<int>(c.riding.size()) + recycled);
        pool.spikeChanceAtMax = 0.0f;
        pool.trafficGapDifficulty = c.gap;
        flow->SetGameStarted(true);
        rider->GetTransform().SetPosition({1.75f, 0.0f, 1000.0f});
        // Puts activity, lane number and position back to the same start before each run, because
        // the first run moves cars and changes which are on.
        const auto lay = [&] {
            for (size_t i = 0; i < pool._trafficCars.size(); ++i) {
                Krel_TrafficCar& car = *pool._trafficCars[i];
                const bool rides = i < c.riding.size();
                car.GetObject().SetActive(rides);
                const Parked at = rides ? c.riding[i] : Parked{0, -900.0f};
                // The stored lane must agree with x, as it does for cars the pool has placed
                // itself; otherwise the two runs would start from a state that placement does not
                // produce.
                car.SetCurrentLine(at.lane);
                car.GetTransform().SetPosition(
                    {roadLanes[static_cast<size_t>(at.lane)], laneY, 1000.0f + at.z});
            }
        };
        struct Outcome {
            bool on;
            int lane;
            glm::vec3 at;
            bool operator==(const Outcome&) const = default;
        };
        const auto outcome = [&] {
            std::vector<Outcome> out;
            for (const auto& car : pool._trafficCars)
                out.push_back({car->GetObject().ActiveSelf(), car->GetCurrentLine(),
                               car->GetTransform().Position()});
            return out;
        };
        lay();
        // Both runs start from the same seed, so they make the same draws as long as they take the
        // same decisions. One differing refusal would shift the draws for the cars after it.
        engine::Random::Seed(7);
        pool.AnimateTraffic();
        const std::vector<Outcome> recycledAll = outcome();
        lay();
        engine::Random::Seed(7);
        // the recycle's own walk, each car judged as its turn comes (riding cars far ahead go too)
        for (const auto& car : pool._trafficCars)
            if (TrafficDensity::IsOutOfRange(1000.0f, car->GetTransform().Position().z, 100.0f,
                                             300.0f))
                pool.ReAlignTraffic(*car);
        const std::vector<Outcome> oneByOne = outcome();
        for (size_t i = 0; i < oneByOne.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(recycledAll[i].on, oneByOne[i].on);
            EXPECT_EQ(recycledAll[i].lane, oneByOne[i].lane);
            // Compared exactly, without tolerance: the narrowed search may skip distant cars but
            // must not change a single placement.
            EXPECT_EQ(recycledAll[i].at, oneByOne[i].at);
        }
        int placed = 0;  // of the idle cars
        for (size_t i = c.riding.size(); i < oneByOne.size(); ++i) placed += oneByOne[i].on;
        // Only the empty and the full road have a known count. The full road is recognised by its
        // 120 cars, against 48 and 90 in the other two, which need only agree between the runs.
        if (c.riding.empty()) {
            EXPECT_EQ(placed, recycled) << "an empty road takes every car";
        } else if (c.riding.size() == fullRoad.size()) {
            EXPECT_EQ(placed, 0) << "a full road takes none";
        }
        const auto lanes = pool.lines;
        for (const auto& car : pool._trafficCars) car->GetObject().SetActive(false);
        World().Destroy(pool.GetObject());
        for (const auto& lane : lanes) World().Destroy(*lane);
        harness.StepFrames(1);
    }
}

TEST_F(TrafficPooling, TwoWayCarsOnTheLeftHalfFaceOncoming) {
    flow->trafficModeType = TrafficType::TwoWay;
    Krel_TrafficPooling& pool = MakePool({-3.5f, 0.0f, 3.5f, 7.0f}, 4);
    // By lane: x = -3.5 and 0 face back towards the rider, 3.5 and 7 face ahead. The lane at
    // exactly 0 belongs to the oncoming side.
    const float forwardZ[] = {-1.0f, -1.0f, 1.0f, 1.0f};
    for (int lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE(lane);
        Krel_TrafficCar& car = *pool._trafficCars[static_cast<size_t>(lane)];
        car.GetObject().SetActive(true);
        // The cars are 40 m apart along the road, well over the 12 m spacing, so no placement
        // fails because of the one before it.
        ASSERT_TRUE(pool.TryPlaceCar(car, lane, 100.0f + 40.0f * lane, 12.0f, 4.0f));
        EXPECT_NEAR(car.GetTransform().Forward().z, forwardZ[lane], 1e-5f);
    }
}

TEST_F(TrafficPooling, TryPlaceCarReportsFalseWithoutMovingWhenTheLaneIsFull) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 7);
    const float spacing = 20.0f;
    // six cars on lane 1 at every z the attempts will try (no jitter)
    for (int k = 0; k < 6; ++k) {
        Krel_TrafficCar& blocker = *pool._trafficCars[static_cast<size_t>(k)];
        blocker.GetObject().SetActive(true);
        blocker.SetCurrentLine(1);  // placed as the pool would
        // Blockers stand at 100, 110 and so on up to 150, half a spacing apart, matching the z of
        // each try. With jitter 0 the tries land there exactly.
        blocker.GetTransform().SetPosition({-1.75f, laneY, 100.0f + 0.5f * spacing * k});
    }
    Krel_TrafficCar& car = *pool._trafficCars[6];
    car.GetObject().SetActive(true);
    // A spot off the lanes and behind the start, so even a failed try that moved the car and left
    // it there would show in the exact comparison below.
    const glm::vec3 before{30.0f, laneY, -50.0f};
    car.GetTransform().SetPosition(before);
    EXPECT_FALSE(pool.TryPlaceCar(car, 1, 100.0f, spacing, 0.0f));
    EXPECT_EQ(car.GetTransform().Position(), before);
    EXPECT_TRUE(pool.TryPlaceCar(car, 2, 100.0f, spacing, 0.0f)) << "the next lane is free";
}

TEST_F(TrafficPooling, ClippingTestCountsTouchingBoxesAndSkipsTheCarItself) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    Krel_TrafficCar& a = *pool._trafficCars[0];
    Krel_TrafficCar& b = *pool._trafficCars[1];
    a.GetObject().SetActive(true);
    b.GetObject().SetActive(true);
    a.GetTransform().SetPosition({1.75f, laneY, 100.0f});
    EXPECT_FALSE(pool.CheckIfClipping(*a.triggerCollider)) << "its own volume is not a clash";
    const engine::Bounds va = a.triggerCollider->GetBounds();
    // Taken from the volume itself rather than the car's shape, so the touching position holds
    // whatever size the trigger has.
    const float length = va.Size().z;
    // b's volume starts exactly where a's ends: touching counts as overlap
    b.GetTransform().SetPosition({1.75f, laneY, 100.0f + length});
    EXPECT_TRUE(pool.CheckIfClipping(*a.triggerCollider));
    // One centimetre of clear road is enough to end the overlap.
    b.GetTransform().SetPosition({1.75f, laneY, 100.0f + length + 0.01f});
    EXPECT_FALSE(pool.CheckIfClipping(*a.triggerCollider));
    b.GetObject().SetActive(false);
    // Placed right on top of a, so only its being switched off can explain the answer.
    b.GetTransform().SetPosition({1.75f, laneY, 100.0f});
    EXPECT_FALSE(pool.CheckIfClipping(*a.triggerCollider)) << "idle cars do not count";
}

// Placement looks only at cars whose position is within this reach of a new volume, so it must
// cover the volume however the car stands: facing either way, turned, tipped or scaled.
TEST_F(TrafficPooling, AVolumesReachCoversItsBoxHoweverTheCarStands) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    Krel_TrafficCar& car = *pool._trafficCars[0];
    car.GetObject().SetActive(true);
    ASSERT_TRUE(car.triggerCollider);
    struct Case {
        const char* name;
        glm::vec3 euler;
        glm::vec3 scale;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 0}, glm::vec3(1)},
        {"oncoming", {0, 180, 0}, glm::vec3(1)},
        {"across the road", {0, 90, 0}, glm::vec3(1)},
        {"tipped after a hit", {35, 20, 60}, glm::vec3(1)},
        {"a longer model", {0, 180, 0}, {1, 1, 1.6f}},
    };
    for (const Case& c : cases) {
        // Position, angles and scale are all set for each case, so nothing carries over from the
        // one before.
        engine::Transform& t = car.GetTransform();
        t.SetPosition({1.75f, laneY, 100});
        t.SetEulerAngles(c.euler);
        t.SetLocalScale(c.scale);
        const float reach = Krel_TrafficPooling::VolumeReach(car);
        const engine::Bounds box = car.triggerCollider->GetBounds();
        // Both ends are measured from the car's own z of 100, not from the middle of the box,
        // because placement filters cars by position and the box may reach further one way than
        // the other.
        EXPECT_GE(reach, std::max(std::fabs(box.Max().z - 100), std::fabs(box.Min().z - 100)))
            << c.name;
        // An upper limit is needed as well: a huge reach would cover any box but leave no car out
        // of the search.
        EXPECT_LT(reach, 1.5f * glm::length(box.Size())) << c.name << ": near enough to help";
    }
}

TEST_F(TrafficPooling, DifficultyAlternatesFifteenSecondIntervals) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    pool.trafficGapDifficulty = 0.8f;
    pool.spikeChanceAtMax = 0.4f;
    // Just past the first change at 15 s. The extra tenth carries over, so the later steps end
    // near 30.1 and 45.1 s, each shortly after a change.
    harness.StepSeconds(15.1);
    EXPECT_TRUE(Krel_TrafficPooling::IsLoweredDifficultyInterval());
    EXPECT_FLOAT_EQ(pool.trafficGapDifficulty, 0.5f);
    EXPECT_FLOAT_EQ(pool.spikeChanceAtMax, 0.2f);
    // The pool puts back the values it had before the easier interval, so 0.8 returns and the 3.0
    // written meanwhile is overwritten.
    pool.trafficGapDifficulty = 3.0f;  // written during the easier interval: lost
    harness.StepSeconds(15.0);
    EXPECT_FALSE(Krel_TrafficPooling::IsLoweredDifficultyInterval());
    EXPECT_FLOAT_EQ(pool.trafficGapDifficulty, 0.8f);
    EXPECT_FLOAT_EQ(pool.spikeChanceAtMax, 0.4f);
    harness.StepSeconds(15.0);
    EXPECT_TRUE(Krel_TrafficPooling::IsLoweredDifficultyInterval()) << "and again";
}

TEST_F(TrafficPooling, PolicePursuitKeepsItsDifficulty) {
    // The flow controller reads the mode when it is made, so the run is started anew before the
    // pool is built.
    StartRun(ModeEnum::policePursuit);
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    pool.trafficGapDifficulty = 0.8f;
    // 20 s goes past the 15 s mark at which an endless run would have been eased.
    harness.StepSeconds(20.0);
    EXPECT_FALSE(Krel_TrafficPooling::IsLoweredDifficultyInterval());
    EXPECT_FLOAT_EQ(pool.trafficGapDifficulty, 0.8f);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(TrafficPooling, WithoutLaneMarkersNothingIsPlacedAndTheSceneIsTold) {
    // Made before the pool, so that an error logged while the pool starts is caught too.
    engine::LogCapture log;
    Krel_TrafficPooling& pool = MakePool({}, 3, /*scatter=*/true);
    flow->SetGameStarted(true);
    rider->GetTransform().SetPosition({0.0f, 0.0f, 1000.0f});  // every car is out of range
    harness.StepFrames(3);
    const std::vector<std::string> errors = log.Texts("traffic", engine::LogLevel::Error);
    EXPECT_EQ(ActiveCars(pool), 0);
    // One message over several frames, although each frame finds cars out of range: the missing
    // markers are reported once, not for each failed placement.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no lane markers"), std::string::npos);
}

}  // namespace
}  // namespace game::testing
