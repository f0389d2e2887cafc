/*
 * Puts pooled cars on a four-lane road and checks how they cruise, brake, change lanes, take hits
 * and show their lamps. Place and PlaceByHand put a car where a test wants it, StartLaneChange
 * repeats the car's own draw until a change begins, and the harness then steps frames before the
 * car's state is read. Many tests first set the bike to 30, because cars follow another speed rule
 * around a rider who coasts at base speed. The lamp tests switch a car's own script off when they
 * need to set intensities themselves.
 */
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "TrafficFixture.h"
#include "content/audio/SoundManagerSetup.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GlowLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/traffic/Krel_LightBox.h"
#include "tests/game/audio/HeardCues.h"

namespace game::testing {
namespace {

// The index is the lane number, with lanes 3.5 apart. On a two-way road lane 1 drives towards -z
// and lane 2 towards +z.
const std::vector<float> roadLanes{-5.25f, -1.75f, 1.75f, 5.25f};

class TrafficCar : public TrafficFixture {
  protected:
    /// Switches the pool's car `index` on and places it on `lane` at `z`, exactly (no jitter).
    Krel_TrafficCar& Place(Krel_TrafficPooling& pool, size_t index, int lane, float z) {
        Krel_TrafficCar& car = *pool._trafficCars[index];
        car.GetObject().SetActive(true);
        // A refused placement marks the test as failed but does not stop it; the car is returned
        // either way.
        EXPECT_TRUE(pool.TryPlaceCar(car, lane, z, 1.0f, 0.0f));
        return car;
    }
    /// Puts the car there by hand, where placement would refuse it (its volume over a car).
    Krel_TrafficCar& PlaceByHand(Krel_TrafficPooling& pool, size_t index, int lane, float z) {
        Krel_TrafficCar& car = *pool._trafficCars[index];
        car.GetObject().SetActive(true);
        // Sets the lane number and the position together, as the two have to agree, and then lets
        // OnReAligned clear any lane change left from before.
        car.SetCurrentLine(lane);
        car.GetTransform().SetPosition({roadLanes[static_cast<size_t>(lane)], laneY, z});
        car.OnReAligned();
        return car;
    }
    /// Runs the car's own lane-change draw until it starts a change; false after `tries`.
    static bool StartLaneChange(Krel_TrafficCar& car, int tries = 50) {
        // One draw may leave the car going straight, so it is repeated; the loop stops at the
        // first change, because a further draw is not wanted once one is under way.
        for (int i = 0; i < tries && car.GetChangingLines() == ChangingLines::Straight; ++i)
            car.ChangeLines();
        return car.GetChangingLines() != ChangingLines::Straight;
    }
    // Measured along the car's own heading, so an oncoming car that drives towards -z also has a
    // positive speed.
    float ForwardSpeed(const Krel_TrafficCar& car) const {
        return glm::dot(car.GetComponent<engine::Rigidbody>()->Velocity(),
                        car.GetTransform().Forward());
    }
};

TEST_F(TrafficCar, FreeCarCruisesAtEightyPercentOfItsMaximum) {
    bike->SetSpeedForTest(30.0f);  // not coasting at base speed
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    Krel_TrafficCar& car = Place(pool, 0, 2, 100.0f);
    const float z0 = car.GetTransform().Position().z;
    harness.StepSeconds(4.0);
    // A car's maximum lies between 1 and 1.5 times its setting, so the checks that follow are
    // relative to what this car got.
    EXPECT_GE(car.GetMaximumSpeed(), car.settings.maximumSpeed);
    EXPECT_LE(car.GetMaximumSpeed(), 1.5f * car.settings.maximumSpeed);
    EXPECT_FLOAT_EQ(car.GetSpeed(), 0.8f * car.GetMaximumSpeed());
    EXPECT_FALSE(car.IsBraking());
    // the body's drag (1/s) takes its share each step, so the body settles where the pull
    // towards the desired speed and the drag balance: about three quarters of it
    const float settled = ForwardSpeed(car);
    // If another second changes the speed by less than one percent, the body had settled.
    harness.StepSeconds(1.0);
    EXPECT_NEAR(ForwardSpeed(car), settled, 0.01f * settled);
    // The desired speed is 0.8 of the maximum, so the body itself runs at about 0.8 x 0.746 = 0.6
    // of it.
    EXPECT_NEAR(settled, 0.746f * car.GetSpeed(), 0.01f * car.GetSpeed());
    // Five seconds have passed; asking for just two at the settled speed leaves room for the time
    // spent gathering it.
    EXPECT_GT(car.GetTransform().Position().z, z0 + 2.0f * settled);
    EXPECT_NEAR(car.GetTransform().Position().y, laneY, 1e-4f) << "height is frozen";
}

TEST_F(TrafficCar, ACarCloseAheadIsDetectedAndBrakesTheOneBehind) {
    bike->SetSpeedForTest(30.0f);
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    // placement would keep their volumes apart; put them close by hand
    Krel_TrafficCar& behind = Place(pool, 0, 1, 100.0f);
    Krel_TrafficCar& ahead = PlaceByHand(pool, 1, 1, 108.0f);
    harness.StepFrames(3);
    // The distance runs from centre to centre, 108 - 100 = 8; the half metre covers what three
    // frames of driving change.
    EXPECT_NEAR(behind.GetDistance(), 8.0f, 0.5f);
    EXPECT_TRUE(behind.IsBraking());
    // With a car this close the desired speed drops from 0.8 to 0.6 of the maximum.
    EXPECT_FLOAT_EQ(behind.GetSpeed(), 0.6f * behind.GetMaximumSpeed());
    // 50 is what a car reports with nothing ahead of it.
    EXPECT_FLOAT_EQ(ahead.GetDistance(), 50.0f) << "the volume reaches forward only";
    EXPECT_FALSE(ahead.IsBraking());
}

/// The colliders its object's triggers met.
struct MetRecorder : engine::Component {
    // A set, so a collider met on many frames counts once; Enter and Stay both feed it, so an
    // overlap that lasts is recorded as well.
    std::set<const engine::Collider*> met;
    void OnTriggerEnter(engine::Collider& other) override { met.insert(&other); }
    void OnTriggerStay(engine::Collider& other) override { met.insert(&other); }
};

TEST_F(TrafficCar, ADetectionVolumeMeetsCarBodiesOnlyWhileBodiesMeetEveryTrigger) {
    bike->SetSpeedForTest(30.0f);
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    Krel_TrafficCar& behind = Place(pool, 0, 1, 100.0f);
    Krel_TrafficCar& ahead = PlaceByHand(pool, 1, 1, 108.0f);
    // a road marker and the rider's volume across both cars; the two volumes overlap as well
    auto across = [&](const char* name, int layer) -> MetRecorder& {
        engine::SceneObject& o = World().CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition({roadLanes[1], 1.0f, 104.0f});
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetTrigger(true);
        // Centred at 104 and 30 long, the box spans z 89 to 119 and so covers both cars.
        box.SetSize({3.0f, 2.0f, 30.0f});
        return o.AddComponent<MetRecorder>();
    };
    MetRecorder& marker = across("Marker", engine::Layers::kDefault);
    MetRecorder& rider = across("RiderVolume", content::TrafficLayers::player);
    // The recorder has to sit on the object that holds the detection volume, as that is where the
    // volume's meetings are reported.
    MetRecorder& volume = behind.triggerCollider->GetObject().AddComponent<MetRecorder>();
    harness.StepFrames(3);

    using Met = std::set<const engine::Collider*>;
    // The sets are compared whole, so meeting its own body, the other car's volume, the marker or
    // the rider's volume would each fail here.
    EXPECT_EQ(volume.met, Met{ahead.bodyCollider.Get()}) << "the body ahead, nothing else";
    EXPECT_NEAR(behind.GetDistance(), 8.0f, 0.5f);
    const Met bodies{behind.bodyCollider.Get(), ahead.bodyCollider.Get()};
    for (const MetRecorder* other : {&marker, &rider})
        EXPECT_EQ(other->met, bodies) << "both bodies, neither volume";
}

TEST_F(TrafficCar, QueriesStillSeeDetectionVolumesAndTheLaneCheckLooksPastThem) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    Krel_TrafficCar& car = Place(pool, 0, 2, 100.0f);
    // behind on the next lane: its body ends short of the checked stretch, its volume reaches in
    Krel_TrafficCar& other = Place(pool, 1, 1, 90.0f);
    harness.StepFrames(1);
    // The lane check covers the 20 ahead of the car at 100, and the volume of the car at 90
    // reaches into that stretch.
    EXPECT_TRUE(car.IsLaneFree(1, 20.0f)) << "a detection volume does not close a lane";

    std::vector<engine::Collider*> found;
    // Looks at lane 1 around z 110, the middle of the checked stretch, with every layer and with
    // triggers included. Finding the volume and nothing else shows that the lane was free because
    // the check skips volumes, not because the stretch was empty.
    engine::Physics::OverlapBox({roadLanes[1], laneY, 110.0f}, {1.0f, 1.0f, 10.0f}, found,
                                glm::quat(1, 0, 0, 0), engine::Layers::kAllLayers,
                                engine::QueryTriggers::Collide);
    EXPECT_EQ(found, std::vector<engine::Collider*>{other.triggerCollider.Get()});
}

TEST_F(TrafficCar, OneWayCarChangesLaneWithItsIndicatorAndArrives) {
    bike->SetSpeedForTest(30.0f);
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    Krel_TrafficCar& car = Place(pool, 0, 0, 100.0f);  // lane 0: only a change right is possible
    content::SoundManagerSetup::Build(World());
    harness.StepSeconds(1.0);
    // Made after the first second of driving and just before the change, so that the ticking is
    // listened for from here on.
    HeardCues heard;
    ASSERT_TRUE(StartLaneChange(car));
    ASSERT_EQ(car.GetChangingLines(), ChangingLines::Right);
    // The indicator follows the start of the change within two frames, not in the same call.
    harness.StepFrames(2);
    EXPECT_EQ(car.GetSignalsOn(), SignalsOn::Right);
    EXPECT_GT(heard.Count("StartTicking"), 0) << "the indicator ticks through the sound manager";
    // Up to ten seconds for the crossing; the lane number is the sign of arrival, and by then the
    // indicator must be off.
    ASSERT_TRUE(harness.StepUntil([&] { return car.GetCurrentLine() == 1; }, 60 * 10));
    EXPECT_EQ(car.GetSignalsOn(), SignalsOn::Off);
    EXPECT_EQ(car.GetChangingLines(), ChangingLines::Straight);
    // Arrival counts from half a metre short of the lane's centre: x has gone from -5.25 to at
    // least -2.25.
    EXPECT_GE(car.GetTransform().Position().x, roadLanes[1] - 0.5f);
}

TEST_F(TrafficCar, TwoWayCarsNeverSteerOrChangeLanes) {
    flow->trafficModeType = TrafficType::TwoWay;
    bike->SetSpeedForTest(30.0f);
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    Krel_TrafficCar& oncoming = Place(pool, 0, 1, 200.0f);
    Krel_TrafficCar& sameWay = Place(pool, 1, 2, 100.0f);
    // The draw itself still starts a change on a two-way road; what must not follow is a move
    // sideways or a new lane number.
    for (Krel_TrafficCar* car : {&oncoming, &sameWay}) ASSERT_TRUE(StartLaneChange(*car));
    harness.StepSeconds(3.0);
    EXPECT_EQ(oncoming.GetCurrentLine(), 1);
    EXPECT_EQ(sameWay.GetCurrentLine(), 2);
    EXPECT_NEAR(oncoming.GetTransform().Position().x, roadLanes[1], 0.11f);
    EXPECT_NEAR(sameWay.GetTransform().Position().x, roadLanes[2], 0.11f);
    EXPECT_LT(oncoming.GetTransform().Position().z, 200.0f - 4.0f - 10.0f) << "drives towards -z";
}

TEST_F(TrafficCar, HitsInTheFirstHalfSecondAfterPlacementAreIgnored) {
    bike->SetSpeedForTest(30.0f);
    struct Case {
        int framesSincePlacement;  // at 60 frames a second: 0, 0.48, 0.5 and 1 s
        bool reset;
    } cases[] = {{0, false}, {29, false}, {30, true}, {60, true}};
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesSincePlacement);
        // The same car is placed again for each case, which starts its protection clock afresh.
        Krel_TrafficCar& car = Place(pool, 0, 1, 100.0f);
        ASSERT_TRUE(StartLaneChange(car));
        harness.StepFrames(c.framesSincePlacement);
        const float protection = car.GetSpawnProtection();
        // Called directly with an empty collision, so that the hit comes at an exact frame and
        // needs no second car.
        car.OnCollisionEnter(engine::Collision{});
        // 29 frames, 0.48 s, still ignore the hit, and 30 frames, exactly 0.5 s, already let it
        // through.
        EXPECT_EQ(car.GetChangingLines() == ChangingLines::Straight, c.reset);
        // A reset puts the clock back to 0. Right after placement it may read 0 without one, which
        // the second half of the condition allows for.
        EXPECT_EQ(car.GetSpawnProtection() == 0.0f, c.reset || protection == 0.0f);
        const glm::vec3 v = car.GetComponent<engine::Rigidbody>()->Velocity();
        // With 0 frames ridden the car has no speed yet, so standing still tells of a reset only
        // in the later cases.
        EXPECT_EQ(v == glm::vec3(0.0f), c.reset || c.framesSincePlacement == 0)
            << "a reset stops the car dead";
    }
}

TEST_F(TrafficCar, RunningIntoAStoppedCarResetsIt) {
    bike->SetSpeedForTest(30.0f);
    content::VehicleShape parked = PlainCar(1);
    // The maximum drawn for a car is a multiple of this setting, so 0 stays 0.
    parked.maximumSpeed = 0.0f;  // it never moves
    Krel_TrafficPooling& pool = MakePool(roadLanes, {PlainCar(1), parked});
    Krel_TrafficCar& runner = Place(pool, 0, 1, 100.0f);
    Place(pool, 1, 1, 130.0f);
    float lastSpeed = 0;
    bool reset = false;
    for (int frame = 0; frame < 60 * 8 && !reset; ++frame) {
        harness.StepFrames(1);
        const float now = ForwardSpeed(runner);
        // Three signs together mean a reset: the clock is near 0, the car was faster than 3 a
        // frame ago, and it has lost more than half of that. The clock alone would not do, as it
        // is also near 0 just after placement.
        reset = runner.GetSpawnProtection() < 0.05f && lastSpeed > 3.0f && now < 0.5f * lastSpeed;
        lastSpeed = now;
    }
    EXPECT_TRUE(reset) << "the runner stops dead when it hits the car in front";
}

TEST_F(TrafficCar, LanesChangeOnlyToFreeNeighbours) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    Krel_TrafficCar& car = Place(pool, 0, 3, 100.0f);
    for (int i = 0; i < 20; ++i) {
        // Clears the change that the last turn may have started, so that each of the 20 turns is a
        // new draw.
        car.OnReAligned();  // no change under way
        car.ChangeLines();
        EXPECT_NE(car.GetChangingLines(), ChangingLines::Right) << "lane 3 is the last";
    }
    // Asked before the second car is placed, so the refusal further down can only come from that
    // car.
    EXPECT_TRUE(car.IsLaneFree(2, 20.0f));
    Place(pool, 1, 2, 110.0f);
    EXPECT_FALSE(car.IsLaneFree(2, 20.0f)) << "a car 10 ahead on lane 2";
    EXPECT_FALSE(car.IsLaneFree(4, 20.0f)) << "no such lane";
}

TEST_F(TrafficCar, BehindPlayerReAlignSelfSwitchesTheCarOff) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    Krel_TrafficCar& car = Place(pool, 0, 1, 100.0f);
    ASSERT_TRUE(StartLaneChange(car));
    car.BehindPlayerReAlignSelf();
    EXPECT_FALSE(car.GetObject().ActiveSelf());
    // The change under way and the measured distance are cleared too, so the car carries nothing
    // old into its next placement.
    EXPECT_EQ(car.GetChangingLines(), ChangingLines::Straight);
    EXPECT_FLOAT_EQ(car.GetDistance(), 50.0f);
}

TEST(TrafficCarLamps, LightsFollowIndicatorsWeatherAndBraking) {
    struct Case {
        const char* name;
        SignalsOn signals;
        float timer;
        bool headlights;
        bool dark;
        bool braking;
        float left, right, head, brake;
    } cases[] = {
        {"day, nothing on", SignalsOn::Off, 0.0f, false, false, false, 0, 0, 0, 0},
        {"left blinking, lit half", SignalsOn::Left, 0.2f, false, false, false, 1, 0, 0, 0},
        {"left blinking, dark half", SignalsOn::Left, 0.7f, false, false, false, 0, 0, 0, 0},
        {"right blinking", SignalsOn::Right, 0.1f, false, false, false, 0, 1, 0, 0},
        {"hazards", SignalsOn::All, 0.3f, false, false, false, 1, 1, 0, 0},
        {"night: head 0.5, tail 0.6", SignalsOn::Off, 0.0f, true, true, false, 0, 0, 0.5f, 0.6f},
        {"dark without head lights: tail 0.4", SignalsOn::Off, 0.0f, false, true, false, 0, 0, 0,
         0.4f},
        {"braking: full", SignalsOn::Off, 0.0f, true, true, true, 0, 0, 0.5f, 1.0f},
    };
    // The lamp functions are static and need no world. IndicatorIntensity takes the signal state,
    // the blink clock, the lamp's x on the car, negative for the left side, and the intensity the
    // lamp has now.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // the lamps start dark; a lamp of the side that does not blink keeps that
        EXPECT_FLOAT_EQ(Krel_TrafficCar::IndicatorIntensity(c.signals, c.timer, -0.7f, 0), c.left);
        EXPECT_FLOAT_EQ(Krel_TrafficCar::IndicatorIntensity(c.signals, c.timer, 0.7f, 0), c.right);
        EXPECT_FLOAT_EQ(Krel_TrafficCar::HeadLightIntensity(c.headlights), c.head);
        EXPECT_FLOAT_EQ(Krel_TrafficCar::BrakeLightIntensity(c.braking, c.headlights, c.dark),
                        c.brake);
    }
    EXPECT_FLOAT_EQ(Krel_TrafficCar::IndicatorIntensity(SignalsOn::Left, 0.2f, 0.7f, 0.3f), 0.3f)
        << "the other side's lamp is left as it was";
}

TEST_F(TrafficCar, TheLampsOfACarShowItsIndicator) {
    bike->SetSpeedForTest(30.0f);
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    Krel_TrafficCar& car = Place(pool, 0, 3, 100.0f);  // lane 3: only a change left is possible
    harness.StepFrames(1);
    ASSERT_TRUE(StartLaneChange(car));
    // The signal is set in a later frame than the draw, so the count of lit frames starts once it
    // is on.
    ASSERT_TRUE(harness.StepUntil([&] { return car.GetSignalsOn() == SignalsOn::Left; }, 10));
    float leftLit = 0, rightLit = 0;
    for (int frame = 0; frame < 60; ++frame) {  // a second of blinking
        // Adds up each lamp's intensity frame by frame, sorted to a side by its local x.
        harness.StepFrames(1);
        for (const auto& lamp : car.signalLights)
            (lamp->GetTransform().LocalPosition().x < 0 ? leftLit : rightLit) += lamp->Intensity();
    }
    // Half of the signal lamps are on the left. Lit at 1 for half of the 60 frames, each adds up
    // to 30, and the 1.5 allows for a frame or so at the edges.
    const float perLeftLamp = leftLit / (0.5f * static_cast<float>(car.signalLights.size()));
    EXPECT_NEAR(perLeftLamp, 30, 1.5f) << "lit half of every blink second";
    EXPECT_EQ(rightLit, 0.0f);
}

// A car leaves its lamps alone while what they show stays the same; every change still shows
// the frame it happens, and lamps set by someone else while the car was off are set again.
TEST_F(TrafficCar, LampsFollowEachChangeAndAreSetAgainAfterTheCarWasOff) {
    bike->SetSpeedForTest(30.0f);
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    Krel_TrafficCar& behind = Place(pool, 0, 1, 100.0f);
    harness.StepFrames(2);
    engine::GlowLight& brake = *behind.brakeLights[0];
    // By day and without head lights this is 0, so the jump to 1 on braking is plain to see.
    const float cruising = Krel_TrafficCar::BrakeLightIntensity(false, false, false);
    EXPECT_EQ(brake.Intensity(), cruising);
    // 8 ahead, close enough to make the car behind brake.
    PlaceByHand(pool, 1, 1, 108.0f);
    ASSERT_TRUE(harness.StepUntil([&] { return behind.IsBraking(); }, 5));
    harness.StepFrames(1);
    EXPECT_EQ(brake.Intensity(), 1.0f) << "the brake lamps light the frame the car brakes";

    for (const bool carOff : {false, true}) {
        SCOPED_TRACE(carOff ? "car switched off meanwhile" : "car riding");
        // With its script off the car cannot write its lamps, so the values set below stay until
        // it is switched on again.
        behind.SetEnabled(false);
        // 0.25 here and 0.75 on the head light are values the car does not use itself, so a lamp
        // that was not set again would show.
        brake.SetIntensity(0.25f);
        behind.headLights[0]->SetIntensity(0.75f);
        if (carOff) {
            behind.GetObject().SetActive(false);
            behind.GetObject().SetActive(true);
        }
        behind.SetEnabled(true);
        harness.StepFrames(1);
        // The car may or may not still be braking by now, so the expected value follows its state.
        EXPECT_EQ(brake.Intensity(), behind.IsBraking() ? 1.0f : cruising);
        EXPECT_EQ(behind.headLights[0]->Intensity(), Krel_TrafficCar::HeadLightIntensity(false));
    }
}

TEST_F(TrafficCar, BlinkClockRestartsAfterOneSecond) {
    bike->SetSpeedForTest(30.0f);
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    Krel_TrafficCar& car = Place(pool, 0, 0, 100.0f);
    harness.StepSeconds(1.5);
    // Well past 1, so the clock has to restart when blinking begins for the upper bound at the end
    // to hold.
    EXPECT_GT(car.GetSignalTimer(), 1.4f) << "the clock only restarts while blinking";
    ASSERT_TRUE(StartLaneChange(car));
    ASSERT_TRUE(harness.StepUntil([&] { return car.GetSignalsOn() != SignalsOn::Off; }, 10));
    float longest = 0;
    for (int frame = 0; frame < 90 && car.GetSignalsOn() != SignalsOn::Off; ++frame) {
        harness.StepFrames(1);
        // Taken only while the indicator is on, so the long idle reading from before does not
        // count.
        longest = std::max(longest, car.GetSignalTimer());
    }
    EXPECT_GT(longest, 0.9f);
    // The clock may overrun one second by a single frame, 1 + 1/60 = 1.0167, before it restarts;
    // the rest is float tolerance.
    EXPECT_LT(longest, 1.0f + 1.0f / 60 + 1e-4f);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(TrafficCar, LensesShowTheirLampsAndEnginesFollowTheSoundState) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    // every lens of every car has a material of its own before the car first rides, so a car
    // lit for the first time mid-ride makes none
    std::set<const engine::Material*> lensMaterials;
    size_t lamps = 0;
    for (const auto& pooled : pool._trafficCars)
        for (const auto* group : {&pooled->headLights, &pooled->brakeLights, &pooled->signalLights})
            for (const auto& lamp : *group) {
                // A set drops repeats, so as many materials as lamps means that no two lenses
                // share one.
                lensMaterials.insert(
                    lamp->GetObject().GetComponent<engine::MeshRenderer>()->GetMaterial());
                ++lamps;
            }
    EXPECT_EQ(lensMaterials.size(), lamps);

    Krel_TrafficCar& car = Place(pool, 0, 1, 100.0f);
    car.SetEnabled(false);  // keep the lamps where the test puts them
    engine::GlowLight& head = *car.headLights[0];
    head.SetIntensity(0.5f);
    harness.StepFrames(1);
    auto* lens = head.GetObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(lens, nullptr);
    // A lens shows the lamp's colour times its intensity, as both base and emission colour.
    EXPECT_EQ(lens->GetMaterial()->BaseColor(), head.Color() * 0.5f);
    EXPECT_EQ(lens->GetMaterial()->EmissionColor(), head.Color() * 0.5f);
    // a lens given another material shows the lamp on it, though the lamp kept its colour
    lens->SetMaterial(std::make_shared<engine::Material>("swapped lens"));
    harness.StepFrames(1);
    EXPECT_EQ(lens->GetMaterial()->BaseColor(), head.Color() * 0.5f);
    // a lamp changed while its car waits idle shows the change once the car is back
    car.GetObject().SetActive(false);
    head.SetIntensity(0.2f);
    head.SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    car.GetObject().SetActive(true);
    // Read without stepping a frame: switching the car on must itself bring the lens up to date,
    // here to 0.2, 0.1, 0, 0.2.
    EXPECT_EQ(lens->GetMaterial()->EmissionColor(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f) * 0.2f);

    ASSERT_TRUE(car.GetEngineSoundSource());
    EXPECT_TRUE(car.GetEngineSoundSource()->IsPlaying());
    EXPECT_FLOAT_EQ(car.GetEngineSoundSource()->Pitch(), 1.5f);
    // The sound state works on volume, 0 or 1, and reaches the idle cars of the pool as well as
    // those on the road.
    pool.TrafficSoundsState(false);
    for (const auto& c : pool._trafficCars) EXPECT_EQ(c->GetEngineSoundSource()->Volume(), 0.0f);
    pool.TrafficSoundsState(true);
    EXPECT_EQ(car.GetEngineSoundSource()->Volume(), 1.0f);
}

// A lamp that is off does no work, yet shows on return whatever changed while it was off; one
// switched off on its own, on a car still riding, leaves its lens as it was meanwhile.
TEST_F(TrafficCar, ALampBackOnShowsWhatChangedWhileItWasOff) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    Krel_TrafficCar& car = Place(pool, 0, 1, 100.0f);
    car.SetEnabled(false);  // keep the lamps where the test puts them
    engine::GlowLight& head = *car.headLights[0];
    auto& lens = *head.GetObject().GetComponent<engine::MeshRenderer>();
    auto& lamp = *head.GetObject().GetComponent<Krel_LightBox>();
    struct Change {
        const char* name;
        std::function<void()> make;
        // False only for the entry that changes nothing, whose lens cannot fall behind its lamp.
        bool changes = true;
    };
    const Change changes[] = {
        {"nothing", [] {}, false},
        {"brighter", [&] { head.SetIntensity(head.Intensity() + 0.25f); }},
        {"recoloured", [&] { head.SetColor(head.Color() * 0.5f); }},
        {"lens swapped", [&] { lens.SetMaterial(std::make_shared<engine::Material>("other")); }},
    };
    // The changes build on one another over both rounds: intensity goes from 0.25 to 0.5 and then
    // 0.75, and the colour is halved twice, so each round makes a real change.
    head.SetIntensity(0.25f);
    for (const bool carIdle : {true, false})
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + (carIdle ? ", car idle" : ", lamp off"));
            // Two ways for a lamp to be off: along with its whole car, or by its own component
            // while the car stays active.
            if (carIdle)
                car.GetObject().SetActive(false);
            else
                lamp.SetEnabled(false);
            change.make();
            // Only with the car still active is the lens required to keep its old look; nothing is
            // asked of it while the car is idle.
            if (!carIdle && change.changes) {
                EXPECT_NE(lens.GetMaterial()->EmissionColor(), head.Color() * head.Intensity());
            }
            if (carIdle)
                car.GetObject().SetActive(true);
            else
                lamp.SetEnabled(true);
            // Checked with no frame in between, so the lens has to catch up in the very call that
            // switches the lamp back on.
            EXPECT_EQ(lens.GetMaterial()->BaseColor(), head.Color() * head.Intensity());
            EXPECT_EQ(lens.GetMaterial()->EmissionColor(), head.Color() * head.Intensity());
        }
    // a lamp that is gone no longer listens to its light
    World().Destroy(lamp);
    // Gives the destruction a frame to take effect; only the lamp component goes, so its light and
    // its lens can still be used.
    harness.StepFrames(1);
    const glm::vec4 shown = lens.GetMaterial()->EmissionColor();
    head.SetIntensity(0.9f);
    // The light was changed to 0.9 after the colour was taken, and the lens must not follow it any
    // more.
    EXPECT_EQ(lens.GetMaterial()->EmissionColor(), shown);
}

}  // namespace
}  // namespace game::testing
