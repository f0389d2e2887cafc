#include <cmath>

#include "TrafficFixture.h"
#include "content/audio/SoundManagerSetup.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GlowLight.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/audio/HeardCues.h"

namespace game::testing {
namespace {

const std::vector<float> roadLanes{-5.25f, -1.75f, 1.75f, 5.25f};

class TrafficCar : public TrafficFixture {
  protected:
    /// A pool of `count` cars with the first `placed` of them put on `lane` 40 m apart.
    Krel_TrafficCar& Place(Krel_TrafficPooling& pool, size_t index, int lane, float z) {
        Krel_TrafficCar& car = *pool._trafficCars[index];
        car.GetObject().SetActive(true);
        EXPECT_TRUE(pool.TryPlaceCar(car, lane, z, 1.0f, 0.0f));
        return car;
    }
    float ForwardSpeed(const Krel_TrafficCar& car) const {
        return glm::dot(car.rigidbody->Velocity(), car.GetTransform().Forward());
    }
};

TEST_F(TrafficCar, FreeCarCruisesAtEightyPercentOfItsMaximum) {
    TrafficRunLink::Rider().curSpeed = 30.0f;  // not coasting at base speed
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    Krel_TrafficCar& car = Place(pool, 0, 2, 100.0f);
    const float z0 = car.GetTransform().Position().z;
    harness.StepSeconds(4.0);
    EXPECT_GE(car.maximumSpeed, car._maximumSpeed);
    EXPECT_LE(car.maximumSpeed, 1.5f * car._maximumSpeed);
    EXPECT_FLOAT_EQ(car.desiredSpeed, 0.8f * car.maximumSpeed);
    EXPECT_FALSE(car.brakingOn);
    // the body's drag (1/s) takes its share each step, so the body settles where the pull
    // towards the desired speed and the drag balance: about three quarters of it
    const float settled = ForwardSpeed(car);
    harness.StepSeconds(1.0);
    EXPECT_NEAR(ForwardSpeed(car), settled, 0.01f * settled);
    EXPECT_NEAR(settled, 0.746f * car.desiredSpeed, 0.01f * car.desiredSpeed);
    EXPECT_GT(car.GetTransform().Position().z, z0 + 2.0f * settled);
    EXPECT_NEAR(car.GetTransform().Position().y, laneY, 1e-4f) << "height is frozen";
}

TEST_F(TrafficCar, ACarCloseAheadIsDetectedAndBrakesTheOneBehind) {
    TrafficRunLink::Rider().curSpeed = 30.0f;
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    // placement would keep their volumes apart; put them close by hand
    Krel_TrafficCar& behind = Place(pool, 0, 1, 100.0f);
    Krel_TrafficCar& ahead = *pool._trafficCars[1];
    ahead.GetObject().SetActive(true);
    ahead.currentLine = 1;
    ahead.GetTransform().SetPosition({roadLanes[1], laneY, 108.0f});
    ahead.OnReAligned();
    harness.StepFrames(3);
    EXPECT_NEAR(behind.distance, 8.0f, 0.5f);
    EXPECT_TRUE(behind.brakingOn);
    EXPECT_FLOAT_EQ(behind.desiredSpeed, 0.6f * behind.maximumSpeed);
    EXPECT_FLOAT_EQ(ahead.distance, 50.0f) << "the volume reaches forward only";
    EXPECT_FALSE(ahead.brakingOn);
}

TEST_F(TrafficCar, OneWayCarChangesLaneWithItsIndicatorAndArrives) {
    TrafficRunLink::Rider().curSpeed = 30.0f;
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    Krel_TrafficCar& car = Place(pool, 0, 1, 100.0f);
    content::SoundManagerSetup::Build(World());
    harness.StepSeconds(1.0);
    HeardCues heard;
    car.changingLines = ChangingLines::Right;
    harness.StepFrames(2);
    EXPECT_EQ(car.signalsOn, SignalsOn::Right);
    EXPECT_GT(heard.Count("StartTicking"), 0) << "the indicator ticks through the sound manager";
    ASSERT_TRUE(harness.StepUntil([&] { return car.currentLine == 2; }, 60 * 10));
    EXPECT_EQ(car.signalsOn, SignalsOn::Off);
    EXPECT_EQ(car.changingLines, ChangingLines::Straight);
    EXPECT_GE(car.GetTransform().Position().x, roadLanes[2] - 0.5f);
}

TEST_F(TrafficCar, TwoWayCarsNeverSteerOrChangeLanes) {
    TrafficRunLink::Run().trafficModeType = TrafficType::TwoWay;
    TrafficRunLink::Rider().curSpeed = 30.0f;
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    Krel_TrafficCar& oncoming = Place(pool, 0, 1, 200.0f);
    Krel_TrafficCar& sameWay = Place(pool, 1, 2, 100.0f);
    for (Krel_TrafficCar* car : {&oncoming, &sameWay}) car->changingLines = ChangingLines::Right;
    harness.StepSeconds(3.0);
    EXPECT_EQ(oncoming.currentLine, 1);
    EXPECT_EQ(sameWay.currentLine, 2);
    EXPECT_NEAR(oncoming.GetTransform().Position().x, roadLanes[1], 0.11f);
    EXPECT_NEAR(sameWay.GetTransform().Position().x, roadLanes[2], 0.11f);
    EXPECT_LT(oncoming.GetTransform().Position().z, 200.0f - 4.0f - 10.0f) << "drives towards -z";
}

TEST_F(TrafficCar, HitsInTheFirstHalfSecondAfterPlacementAreIgnored) {
    struct Case {
        float sincePlacement;
        bool reset;
    } cases[] = {{0.0f, false}, {0.49f, false}, {0.5f, true}, {3.0f, true}};
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    Krel_TrafficCar& car = Place(pool, 0, 1, 100.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sincePlacement);
        car.spawnProtection = c.sincePlacement;
        car.changingLines = ChangingLines::Left;
        car.distance = 5.0f;
        car.OnCollisionEnter(engine::Collision{});
        EXPECT_EQ(car.changingLines == ChangingLines::Straight, c.reset);
        EXPECT_EQ(car.distance == 50.0f, c.reset);
        EXPECT_EQ(car.spawnProtection == 0.0f, c.reset || c.sincePlacement == 0.0f);
    }
}

TEST_F(TrafficCar, RunningIntoAStoppedCarResetsIt) {
    TrafficRunLink::Rider().curSpeed = 30.0f;
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    Krel_TrafficCar& runner = Place(pool, 0, 1, 100.0f);
    Krel_TrafficCar& wall = Place(pool, 1, 1, 130.0f);
    wall._maximumSpeed = 0.0f;
    wall.OnReAligned();
    float lastSpeed = 0;
    bool reset = false;
    for (int frame = 0; frame < 60 * 8 && !reset; ++frame) {
        harness.StepFrames(1);
        const float now = ForwardSpeed(runner);
        reset = runner.spawnProtection < 0.05f && lastSpeed > 3.0f && now < 0.5f * lastSpeed;
        lastSpeed = now;
    }
    EXPECT_TRUE(reset) << "the runner stops dead when it hits the car in front";
}

TEST_F(TrafficCar, LanesChangeOnlyToFreeNeighbours) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    Krel_TrafficCar& car = Place(pool, 0, 3, 100.0f);
    for (int i = 0; i < 20; ++i) {
        car.changingLines = ChangingLines::Straight;
        car.ChangeLines();
        EXPECT_NE(car.changingLines, ChangingLines::Right) << "lane 3 is the last";
    }
    EXPECT_TRUE(car.IsLaneFree(2, 20.0f));
    Place(pool, 1, 2, 110.0f);
    EXPECT_FALSE(car.IsLaneFree(2, 20.0f)) << "a car 10 ahead on lane 2";
    EXPECT_FALSE(car.IsLaneFree(4, 20.0f)) << "no such lane";
}

TEST_F(TrafficCar, BehindPlayerReAlignSelfSwitchesTheCarOff) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    Krel_TrafficCar& car = Place(pool, 0, 1, 100.0f);
    car.changingLines = ChangingLines::Right;
    car.BehindPlayerReAlignSelf();
    EXPECT_FALSE(car.GetObject().ActiveSelf());
    EXPECT_EQ(car.changingLines, ChangingLines::Straight);
    EXPECT_FLOAT_EQ(car.distance, 50.0f);
}

TEST_F(TrafficCar, LightsFollowIndicatorsWeatherAndBraking) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    Krel_TrafficCar& car = Place(pool, 0, 1, 100.0f);
    harness.StepFrames(1);
    car.SetEnabled(false);  // drive the lights by hand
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& lamp : car.signalLights) lamp->intensity = 0;
        car.signalsOn = c.signals;
        car.signalTimer = c.timer;
        car.headlightsOn = c.headlights;
        car.isDarkWeather = c.dark;
        car.brakingOn = c.braking;
        car.UpdateLights(0.0f);
        for (const auto& lamp : car.signalLights) {
            const bool left = lamp->GetTransform().LocalPosition().x < 0;
            EXPECT_FLOAT_EQ(lamp->intensity, left ? c.left : c.right);
        }
        for (const auto& lamp : car.headLights) EXPECT_FLOAT_EQ(lamp->intensity, c.head);
        for (const auto& lamp : car.brakeLights) EXPECT_FLOAT_EQ(lamp->intensity, c.brake);
    }
}

TEST_F(TrafficCar, BlinkClockRestartsAfterOneSecond) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 1);
    Krel_TrafficCar& car = Place(pool, 0, 1, 100.0f);
    car.SetEnabled(false);
    car.signalsOn = SignalsOn::All;
    car.signalTimer = 0.99f;
    car.UpdateLights(0.02f);
    EXPECT_FLOAT_EQ(car.signalTimer, 0.0f);
    car.signalsOn = SignalsOn::Off;
    car.signalTimer = 0.99f;
    car.UpdateLights(0.02f);
    EXPECT_FLOAT_EQ(car.signalTimer, 1.01f) << "the clock only restarts while blinking";
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(TrafficCar, LensesShowTheirLampsAndEnginesFollowTheSoundState) {
    Krel_TrafficPooling& pool = MakePool(roadLanes, 2);
    Krel_TrafficCar& car = Place(pool, 0, 1, 100.0f);
    car.SetEnabled(false);  // keep the lamps where the test puts them
    engine::GlowLight& head = *car.headLights[0];
    head.intensity = 0.5f;
    harness.StepFrames(1);
    const auto* lens = head.GetObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->GetMaterial()->BaseColor(), head.color * 0.5f);
    EXPECT_EQ(lens->GetMaterial()->EmissionColor(), head.color * 0.5f);

    ASSERT_TRUE(car.engineSoundSource);
    EXPECT_TRUE(car.engineSoundSource->IsPlaying());
    EXPECT_FLOAT_EQ(car.engineSoundSource->Pitch(), 1.5f);
    pool.TrafficSoundsState(false);
    for (const auto& c : pool._trafficCars) EXPECT_EQ(c->engineSoundSource->Volume(), 0.0f);
    pool.TrafficSoundsState(true);
    EXPECT_EQ(car.engineSoundSource->Volume(), 1.0f);
}

}  // namespace
}  // namespace game::testing
