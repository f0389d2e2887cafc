#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameEvents.h"
#include "game/core/Krel_GamePlayHandler.h"
#include "game/core/PrefsManager.h"
#include "game/rider/BikeController.h"
#include "tests/game/audio/HeardCues.h"
#include "tests/game/rider/BikeFixture.h"

namespace game {
namespace {

// ---- derived performance ----

TEST(BikePerformance, RatingsAndUpgradeLevelGiveTheRideFigures) {
    const BikeController engineDefaults;
    struct Case {
        const char* name;
        float power, handling, braking, increment;
        int level;
        float maxSpeed, handlingOut, brakingOut;
    } cases[] = {
        {"level 2, power 100", 100, 0, 0, 5, 2, 73.2f, 350, 7.0f},
        {"no ratings", 0, 0, 0, 5, 0, 33.6f, 300, 4.8f},
        {"level 0 ignores the increment", 40, 20, 30, 5, 0, 48.0f, 400, 11.4f},
        {"a larger increment", 50, 50, 50, 10, 3, 62.4f, 700, 22.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerBike bike;
        bike.powerBase = c.power;
        bike.handlingBase = c.handling;
        bike.brakingBase = c.braking;
        bike.perUpgradeIncrement = c.increment;
        const BikePerformance p = engineDefaults.DerivePerformance(bike, c.level);
        EXPECT_NEAR(p.maxSpeed, c.maxSpeed, 1e-4f);
        EXPECT_NEAR(p.handling, c.handlingOut, 1e-3f);
        EXPECT_NEAR(p.braking, c.brakingOut, 1e-4f);
        // final ratio x torque constant x speed-torque coefficient x top speed / 140
        EXPECT_NEAR(p.maxAcceleration, 5.5f * 30 * 0.00017f * c.maxSpeed / 140, 1e-7f);
    }
}

class BikeMotion : public BikeFixture {};

TEST_F(BikeMotion, StartReadsTheStoredUpgradeLevel) {
    PrefsManager::SetBikesCurrentUpgradeLevel(3, 2);
    PlayerBike r = Record();
    r.bikeIndex = 3;
    r.powerBase = 100;
    MakeBike(r);
    EXPECT_NEAR(bike->maxSpeed, 73.2f, 1e-4f);
    EXPECT_FLOAT_EQ(bike->curSpeed, 5.6f);
    EXPECT_FLOAT_EQ(bike->baseSpeed, 5.6f);
    EXPECT_FLOAT_EQ(bike->curRpm, bike->MinEngineRPM);
}

// ---- speed update ----

TEST_F(BikeMotion, CoastingFallsAtElevenPointTwoAndStopsAtBaseSpeed) {
    MakeBike();
    bike->GearRatio = {0, 0, 3.0f};  // one gear: no clutch pause suspends the drag
    bike->curSpeed = bike->baseSpeed + 30;
    Pedals(false, false);
    h.StepFrames(60);
    EXPECT_NEAR(bike->curSpeed, bike->baseSpeed + 30 - 11.2f, 1e-3f);
    EXPECT_EQ(bike->GetVertical(), 0);
    h.StepFrames(120);
    EXPECT_EQ(bike->curSpeed, bike->baseSpeed);
}

TEST_F(BikeMotion, BrakingDuringAWheelieTakesATenth) {
    MakeBike();
    Pedals(false, true);
    bike->curSpeed = 30;
    h.StepFrames(1);
    const float normal = 30 - bike->curSpeed;
    bike->curSpeed = 30;
    bike->wheelieState = WheelingState::Wheeling;
    bike->curWheelieCharge = 1;
    h.StepFrames(1);
    const float wheeling = 30 - bike->curSpeed;
    const float coastAndDrag = 11.2f * Dt();
    EXPECT_NEAR(normal - coastAndDrag, bike->braking * Dt(), 1e-4f);
    EXPECT_NEAR(wheeling - coastAndDrag, 0.1f * bike->braking * Dt(), 1e-4f);
    EXPECT_EQ(bike->GetVertical(), -1);
}

TEST_F(BikeMotion, FullSteeringAtEightyLeavesNoThrottle) {
    MakeBike();
    bike->maxSpeed = 100;
    bike->curSpeed = 80;
    bike->curGear = 5;
    Pedals(true, false);
    Steer(1);
    h.StepFrames(1);
    EXPECT_NEAR(bike->curTiltEffectOnSpeed, 0, 1e-6f);
    EXPECT_NEAR(bike->curSpeed, 80 - 1.2f * Dt(), 1e-4f) << "only drag acts";
}

// ---- road edges ----

TEST_F(BikeMotion, TheEdgeAtHalfTopSpeedScrapesAndAboveCrashes) {
    struct Case {
        const char* name;
        float speedOverHalfTop;
        bool crashes;
    } cases[] = {{"exactly half", 0, false}, {"just above", 0.01f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Krel_GamePlayHandler::gameState = GameState::Running;
        MakeBike();
        PlaceAt(bike->rightEnvLimit - 0.5f * bike->quarterWidth);
        bike->curSpeed = 0.5f * bike->maxSpeed + c.speedOverHalfTop;
        Steer(1);
        h.StepFrames(1);
        EXPECT_EQ(bike->isCrashed, c.crashes);
        EXPECT_EQ(*Krel_GamePlayHandler::gameState == GameState::Finished, c.crashes);
        if (!c.crashes) {
            EXPECT_TRUE(bike->isScrapingRight);
            EXPECT_LE(bike->GetPosX(), bike->rightEnvLimit - bike->quarterWidth + 0.1f);
        }
        h.GetWorld().Destroy(bike->GetObject());
    }
}

TEST_F(BikeMotion, OneEdgeImpactUntilTheBikeReturnsInsideTheRearmZone) {
    MakeBike();
    Pedals(true, false);
    const float edge = bike->leftEnvLimit + 0.5f * bike->quarterWidth;
    bike->curSpeed = 15;
    PlaceAt(edge);
    h.StepFrames(1);
    EXPECT_FALSE(bike->canPlayHit);
    const float afterFirst = bike->curSpeed;
    EXPECT_LT(afterFirst, 15 - 5.0f);

    // Still near the edge, outside the re-arm zone: no second impact.
    bike->curSpeed = 15;
    PlaceAt(bike->leftEnvLimit + 2 * bike->halfWidth - 0.01f);
    h.StepFrames(1);
    PlaceAt(edge);
    h.StepFrames(1);
    EXPECT_GT(bike->curSpeed, 15 - 1.0f);

    // Back inside +-(limit - 2 x halfWidth): the next touch costs again.
    PlaceAt(bike->leftEnvLimit + 2 * bike->halfWidth + 0.01f);
    h.StepFrames(1);
    EXPECT_TRUE(bike->canPlayHit);
    bike->curSpeed = 15;
    PlaceAt(edge);
    h.StepFrames(1);
    EXPECT_LT(bike->curSpeed, 15 - 5.0f);
}

TEST_F(BikeMotion, ScrapeSoundOnlyWhileSteeringIntoTheEdge) {
    HearCues();
    MakeBike();
    HeardCues heard;
    const auto scrapes = [&] { return heard.Count("PlayScrape"); };
    bike->curSpeed = 10;
    PlaceAt(bike->rightEnvLimit);
    Steer(0);
    h.StepFrames(3);
    EXPECT_EQ(scrapes(), 0);
    EXPECT_FALSE(bike->isScrapingRight);
    EXPECT_NEAR(bike->GetPosX(), bike->rightEnvLimit - bike->quarterWidth, 0.01f);
    Steer(1);
    PlaceAt(bike->rightEnvLimit);
    h.StepFrames(3);
    EXPECT_EQ(scrapes(), 3);
    EXPECT_TRUE(bike->isScrapingRight);
}

// ---- lanes ----

TEST_F(BikeMotion, LaneIdAndOppositeSideFollowX) {
    MakeBike();
    struct Case {
        float x;
        int laneId;
        bool opposite;
    } cases[] = {{-3.5f, 0, true},  {3.5f, 1, false},  {0.0f, 0, false},
                 {-0.01f, 0, true}, {3.49f, 0, false}, {-3.51f, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        PlaceAt(c.x);
        h.StepFrames(1);  // one physics step at least happens in 1/60 s every other frame
        h.StepFrames(1);
        EXPECT_EQ(bike->laneId, c.laneId);
        EXPECT_EQ(bike->isOnOppositeLane, c.opposite);
    }
}

// ---- engine and gears ----

TEST_F(BikeMotion, GearChoiceAtFortyMetresPerSecond) {
    MakeBike();
    bike->GearRatio = {0, 0, 3.0f, 2.0f, 1.5f, 1.2f};
    bike->curSpeed = 40;
    EXPECT_EQ(bike->ChooseGear(), 2);
    EXPECT_FLOAT_EQ(bike->num, 1650);
    EXPECT_NEAR(bike->num2, 7.21f, 0.01f);
    EXPECT_FLOAT_EQ(bike->TargetRpm(), 4950);

    bike->GearRatio = {0, 0, 9.0f, 7.0f, 5.5f, 4.5f};
    const struct {
        float speed;
        int gear;
    } climb[] = {{20, 2}, {33, 3}, {43, 4}, {55, 5}, {90, 5}};
    for (const auto& c : climb) {
        bike->curSpeed = c.speed;
        EXPECT_EQ(bike->ChooseGear(), c.gear) << c.speed;
    }
}

TEST_F(BikeMotion, ShiftRequestsOutsideTheGearboxAreIgnored) {
    MakeBike();
    bike->gearType = GearType::Manual;
    bike->curGear = 2;
    bike->GearDownShift();
    EXPECT_EQ(bike->curGear, 2);
    EXPECT_FALSE(bike->changingGear);
    bike->curGear = 5;
    bike->GearUpShift();
    EXPECT_EQ(bike->curGear, 5);
    EXPECT_FALSE(bike->changingGear);
    bike->GearDownShift();
    EXPECT_EQ(bike->curGear, 4);
    EXPECT_TRUE(bike->changingGear);
    EXPECT_EQ(bike->GetGear(), 3);
}

TEST_F(BikeMotion, AClutchPauseStopsEngineAndAccelerationForFiftyMilliseconds) {
    MakeBike();
    bike->gearType = GearType::Manual;
    Pedals(true, false);
    bike->curSpeed = 20;
    bike->GearUpShift();
    h.StepFrames(1);
    EXPECT_TRUE(bike->changingGear);
    EXPECT_EQ(bike->GetVertical(), 0) << "no throttle effect while the clutch is out";
    h.StepFrames(5);  // 0.083 s
    EXPECT_FALSE(bike->changingGear);
    EXPECT_EQ(bike->GetVertical(), 1);
}

TEST_F(BikeMotion, NearlyStandingNoGearIsChosen) {
    MakeBike();
    bike->curGear = 4;
    bike->curSpeed = 0.2f;  // num = 0.5 x 5.5 x 3 <= 10
    EXPECT_EQ(bike->ChooseGear(), 0);
    EXPECT_EQ(bike->curGear, 4);
    bike->curSpeed = 0.25f;  // num = 10.3
    EXPECT_EQ(bike->ChooseGear(), 2);
}

TEST_F(BikeMotion, ManualAtTheRpmClampGivesNegativeTorque) {
    MakeBike();
    bike->gearType = GearType::Manual;
    bike->curGear = 2;
    Pedals(true, false);
    bike->maxSpeed = 200;
    bike->curSpeed = 33;  // target RPM 12250, above the manual clamp
    bike->mRpmForInternalUsage = 11900;
    bike->prevRpm = 11900;
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(bike->curRpm, bike->MaxEngineRPM - 100);
    EXPECT_LT(bike->mEngineProducedTorque, 0);
    const float before = bike->curSpeed;
    h.StepFrames(30);
    EXPECT_LT(bike->curSpeed, before - 30 * 1.2f * Dt()) << "losing more than drag alone";
}

TEST(BikeReadouts, DigitalSpeedRoundsTiesToEven) {
    const struct {
        float kmh;
        int shown;
    } cases[] = {{42.5f, 42}, {43.5f, 44}, {42.49f, 42}, {42.51f, 43}, {0.0f, 0}, {87.4f, 87}};
    for (const auto& c : cases) EXPECT_EQ(BikeController::DigitalSpeed(c.kmh), c.shown) << c.kmh;
}

// ---- stall ----

TEST_F(BikeMotion, BelowStallSpeedTheBikeIsPutBackAtBaseSpeed) {
    MakeBike();
    bike->curSpeed = 1.0f;
    bike->baseSpeed = 0.5f;
    bike->curGear = 4;
    h.StepFrames(1);
    EXPECT_EQ(bike->curSpeed, bike->baseSpeed);
    EXPECT_EQ(bike->curGear, 2);
    EXPECT_EQ(bike->curRpm, bike->MinEngineRPM);
}

TEST_F(BikeMotion, AStallAfterATrafficHitIsReportedOnceWithItsSpeed) {
    MakeBike();
    struct Reported {
        std::string name;
        double speed;
    };
    std::vector<Reported> reported;
    GameEvents::Raised().Add(this, [&](std::string_view name, GameEvents::Fields fields) {
        double speed = -1;
        for (const EventField& f : fields)
            if (f.key == "speed") speed = std::get<double>(f.value);
        reported.push_back({std::string(name), speed});
    });
    // hit-locked with the throttle open: nothing lifts the speed back to the floor
    Pedals(true, false);
    bike->hasHitVehicle = true;
    bike->curSpeed = 1.0f;
    h.StepFrames(3);
    GameEvents::Raised().Remove(this);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].name, "stall_reset");
    EXPECT_FLOAT_EQ(reported[0].speed, 1.0f);
    EXPECT_FALSE(bike->isCrashed);
    EXPECT_EQ(bike->curSpeed, bike->baseSpeed);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// ---- dashboard and engine sound ----

TEST_F(BikeMotion, TheEngineSoundChangesOnlyOnAChangeOfPedals) {
    HearCues();
    HeardCues heard;
    MakeBike();
    Pedals(true, false);
    h.StepFrames(5);
    Pedals(true, true);  // gas and brake together brake: idle
    h.StepFrames(5);
    Pedals(false, false);
    h.StepFrames(5);
    std::vector<std::string> engine;
    for (const std::string& cue : heard.Take())
        if (cue == "PlayBikeIdle" || cue == "PlayBikeUpShifting") engine.push_back(cue);
    EXPECT_EQ(engine,
              (std::vector<std::string>{"PlayBikeIdle", "PlayBikeUpShifting", "PlayBikeIdle"}));
}

TEST_F(BikeMotion, NeedlesAndReadoutsShowSpeedAndRpm) {
    MakeBike();
    engine::World& w = h.GetWorld();
    bike->hasAnalogSpeedIndicator = true;
    bike->analogSpeedIndicator = engine::Ref<engine::SceneObject>(w.CreateObject("SpeedNeedle"));
    bike->maxAnalogSpeedIndicatorValue = 200;
    bike->analogSpeedIndicatorAngleAtZero = -120;
    bike->analogSpeedIndicatorAngleAtMax = 120;
    bike->hasAnalogRpmIndicator = true;
    bike->analogRpmIndicator = engine::Ref<engine::SceneObject>(w.CreateObject("RpmNeedle"));
    bike->maxAnalogRpmIndicatorValue = 5000;
    bike->analogRpmIndicatorAngleAtZero = 0;
    bike->analogRpmIndicatorAngleAtMax = 100;
    bike->GearRatio = {0, 0, 9.0f};
    Pedals(true, false);
    bike->curSpeed = bike->baseSpeed = 250 / 3.6f;  // beyond the dial, and the RPM limit
    bike->maxSpeed = 100;
    h.StepFrames(30);
    EXPECT_NEAR(bike->speedRatio, bike->curSpeed * 3.6f / 200, 1e-5f);
    EXPECT_GT(bike->speedRatio, 1);
    EXPECT_NEAR(bike->speedAngle, 120, 1e-3f) << "the speed needle stops at full scale";
    const float rpmAngle = bike->curRpm * 100 / 5000;
    EXPECT_GT(rpmAngle, 100) << "the RPM needle does not";
    EXPECT_NEAR(bike->analogRpmIndicator->GetTransform().LocalEulerAngles().y, rpmAngle, 0.1f);
}

}  // namespace
}  // namespace game
