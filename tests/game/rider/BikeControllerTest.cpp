/*
 * Checks how the bike turns ratings, pedals and steering into speed, gears, rpm, road-edge
 * contact, sound cues and dashboard needles. Pure calculations such as DerivePerformance,
 * ChooseGear and DigitalSpeed are called directly with tables of values. The other tests make a
 * bike through the fixture, set pedals or steering, step frames and compare the state with figures
 * worked out from the frame time. Stored upgrade levels must be written before the bike is made,
 * because it takes them up at its start. Game state and preferences are reached through static
 * members, so cases that change them set them again for themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "game/audio/SoundManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefsManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "tests/game/audio/HeardCues.h"
#include "tests/game/rider/BikeFixture.h"

namespace game {
namespace {

// ---- derived performance ----

TEST(BikePerformance, RatingsAndUpgradeLevelGiveTheRideFigures) {
    // A controller outside any scene is enough here, because the figures come from its default
    // settings and the arguments.
    const BikeController engineDefaults;
    // The rows fit one effective rating r = base + increment x level. Top speed is 33.6 + 0.36r,
    // handling 300 + 5r and braking 4.8 + 0.22r, with acceleration proportional to top speed. For
    // power 100 at level 2 with increment 5, r is 110 and the top speed 33.6 + 39.6 = 73.2.
    struct Case {
        const char* name;
        float power, handling, braking, increment;
        int level;
        float maxSpeed, handlingOut, brakingOut, acceleration;
    } cases[] = {
        {"level 2, power 100", 100, 0, 0, 5, 2, 73.2f, 350, 7.0f, 0.014666f},
        {"no ratings", 0, 0, 0, 5, 0, 33.6f, 300, 4.8f, 0.006732f},
        {"level 0 ignores the increment", 40, 20, 30, 5, 0, 48.0f, 400, 11.4f, 0.009617f},
        {"a larger increment", 50, 50, 50, 10, 3, 62.4f, 700, 22.4f, 0.012502f},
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
        EXPECT_NEAR(p.maxAcceleration, c.acceleration, 1e-6f);
    }
}

class BikeMotion : public BikeFixture {
  protected:
    // With the manual gearbox a test chooses the gear through its own shift requests, so the
    // automatic choice cannot move it in between.
    static BikeSettings Manual() {
        BikeSettings s = Settings();
        s.gearType = GearType::Manual;
        return s;
    }
};

TEST_F(BikeMotion, StartReadsTheStoredUpgradeLevel) {
    PrefsManager::SetBikesCurrentUpgradeLevel(3, 2);
    PlayerBike r = Record();
    r.bikeIndex = 3;
    r.powerBase = 100;
    // Three costs mean three upgrades, so the stored level 2 is within range and is used
    // unchanged.
    r.upgradeCosts = {100, 200, 300};
    MakeBike(r);
    EXPECT_NEAR(bike->GetMaxSpeed(), 73.2f, 1e-4f);
    EXPECT_FLOAT_EQ(bike->GetSpeedMs(), 5.6f);
    EXPECT_FLOAT_EQ(bike->GetBaseSpeed(), 5.6f);
    EXPECT_FLOAT_EQ(bike->GetRpm(), bike->settings.engine.MinEngineRPM);
}

TEST_F(BikeMotion, AStoredUpgradeLevelOutsideTheBikesUpgradesIsHeldToThem) {
    // Negative levels count as 0, giving 33.6 + 0.36 x 100 = 69.6. Levels above 3 count as 3,
    // giving 33.6 + 0.36 x 115 = 75. The integer extremes show that holding the level does not
    // overflow.
    const struct {
        int stored;
        float maxSpeed;  // power 100, three upgrades of 5
    } cases[] = {
        {-7, 69.6f},
        {std::numeric_limits<int>::min(), 69.6f},
        {4, 75.0f},
        {std::numeric_limits<int>::max(), 75.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PrefsManager::SetBikesCurrentUpgradeLevel(3, c.stored);
        PlayerBike r = Record();
        r.bikeIndex = 3;
        r.powerBase = 100;
        r.upgradeCosts = {100, 200, 300};
        MakeBike(r);
        EXPECT_NEAR(bike->GetMaxSpeed(), c.maxSpeed, 1e-4f);
        // Only the level used for the ride is limited; the stored preference keeps its value.
        EXPECT_EQ(PrefsManager::GetBikesCurrentUpgradeLevel(3), c.stored);
    }
}

// ---- speed update ----

TEST_F(BikeMotion, CoastingFallsAtElevenPointTwoAndStopsAtBaseSpeed) {
    BikeSettings one = Settings();
    one.engine.GearRatio = {0, 0, 5.5f};  // one gear: no clutch pause suspends the drag
    MakeBike(Record(), one);
    // The margin of 30 outlasts the first second, which takes 11.2, but not all three seconds,
    // which would take 33.6. The last check therefore meets the floor.
    ASSERT_TRUE(RideUpTo(bike->GetBaseSpeed() + 30));
    const float start = bike->GetSpeedMs();
    Pedals(false, false);
    h.StepFrames(60);
    EXPECT_NEAR(bike->GetSpeedMs(), start - 11.2f, 1e-3f);
    EXPECT_EQ(bike->GetVertical(), 0);
    h.StepFrames(120);
    EXPECT_EQ(bike->GetSpeedMs(), bike->GetBaseSpeed());
}

TEST_F(BikeMotion, BrakingDuringAWheelieTakesATenth) {
    // two bikes ridden alike, one of them on its back wheel
    BikeSettings one = Settings();
    one.engine.GearRatio = {0, 0, 9.0f};  // one gear: no clutch pause suspends the drag
    BikeController& normal = AddBike(Record(), one);
    BikeController& wheeling = AddBike(Record(), one);
    ChargeWheelie(wheeling);
    Pedals(true, false);
    Lift(wheeling);
    // The comparison below rests on equal speeds at this point, so that any later difference comes
    // from braking alone.
    ASSERT_EQ(normal.GetSpeedMs(), wheeling.GetSpeedMs());
    const float before = normal.GetSpeedMs();
    Pedals(false, true);
    h.StepFrames(1);
    // This loss acts on both bikes whatever their brakes do, so it is subtracted to leave only the
    // braking share.
    const float coastAndDrag = 11.2f * Dt();
    const float braking = normal.DerivePerformance(Record(), 0).braking;
    EXPECT_NEAR(before - normal.GetSpeedMs() - coastAndDrag, braking * Dt(), 1e-4f);
    EXPECT_NEAR(before - wheeling.GetSpeedMs() - coastAndDrag, 0.1f * braking * Dt(), 1e-4f);
    EXPECT_EQ(wheeling.GetVertical(), -1);
}

TEST_F(BikeMotion, FullSteeringAtEightyLeavesNoThrottle) {
    MakeBike(FastRecord(), LongGearbox());
    ASSERT_TRUE(RideUpTo(80));
    // A shift in progress also cuts the throttle. Waiting for it to end makes sure that the
    // steering is what removes the drive in the next frame.
    ASSERT_TRUE(h.StepUntil([&] { return !bike->IsChangingGear(); }, 10));
    const float before = bike->GetSpeedMs();
    Steer(1);
    h.StepFrames(1);
    EXPECT_NEAR(bike->GetTiltEffectOnSpeed(), 0, 1e-6f);
    // At 60 frames a second this is a loss of 0.02. The coasting loss seen with released pedals is
    // absent.
    EXPECT_NEAR(bike->GetSpeedMs(), before - 1.2f * Dt(), 1e-4f) << "only drag acts";
}

// ---- road edges ----

TEST_F(BikeMotion, TheEdgeAtHalfTopSpeedScrapesAndAboveCrashes) {
    // The limit is strict: a bike at exactly half its top speed scrapes, and 0.01 more is enough
    // to crash.
    struct Case {
        const char* name;
        float speedOverHalfTop;
        bool crashes;
    } cases[] = {{"exactly half", 0, false}, {"just above", 0.01f, true}};
    const BikeSettings s = Settings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A crash leaves this static state at Finished, and it outlives the bike, so it is put
        // back before the next one is made.
        Krel_GamePlayHandler::gameState = GameState::Running;
        // made inside the right edge zone: its first frame meets the edge
        AddBike(Record(), s, s.rightEnvLimit - 0.25f * s.halfWidth);
        // Derived here because the speed has to be set before the bike's first frame; the
        // assertion after that frame confirms that the bike arrived at the same top speed.
        const float top = bike->DerivePerformance(Record(), 0).maxSpeed;
        bike->SetSpeedForTest(0.5f * top + c.speedOverHalfTop);
        Steer(1);
        h.StepFrames(1);
        ASSERT_EQ(bike->GetMaxSpeed(), top);
        EXPECT_EQ(bike->GetIfCrashed(), c.crashes);
        EXPECT_EQ(*Krel_GamePlayHandler::gameState == GameState::Finished, c.crashes);
        if (!c.crashes) {
            EXPECT_TRUE(bike->IsScrapingRight());
            EXPECT_LE(bike->GetPosX(), s.rightEnvLimit - bike->GetQuarterWidth() + 0.1f);
        }
        // Removed so that the next case does not run with this bike still on the road.
        h.GetWorld().Destroy(bike->GetObject());
    }
}

TEST_F(BikeMotion, OneEdgeImpactUntilTheBikeReturnsInsideTheRearmZone) {
    MakeBike();
    const BikeSettings& s = bike->settings;
    // The left limit is the low end of x, so adding two half widths gives a line further inside
    // the road.
    const float rearmLine = s.leftEnvLimit + 2 * s.halfWidth;
    // Even a bike without ratings has a top speed of 33.6, half of which is 16.8. At 15 the edge
    // therefore costs speed without causing a crash.
    ASSERT_TRUE(RideUpTo(15));
    const float firstLoss = SteerUntil(-1, [&] { return !bike->CanPlayHit(); });
    EXPECT_TRUE(bike->IsScrapingLeft());
    EXPECT_GT(firstLoss, 5.0f);

    // Away from the edge, but not back inside the re-arm zone: no second impact.
    SteerUntil(1, [&] { return bike->GetPosX() > rearmLine - 1.0f; });
    h.StepFrames(10);  // the lean settles
    ASSERT_LT(bike->GetPosX(), rearmLine);
    EXPECT_FALSE(bike->CanPlayHit());
    // Scraping starts again but the impact is not yet re-armed, so the large loss of the first
    // touch must not recur.
    const float secondLoss = SteerUntil(-1, [&] { return bike->IsScrapingLeft(); });
    EXPECT_LT(secondLoss, 1.0f);

    // Back inside +-(limit - 2 x halfWidth): the next touch costs again.
    SteerUntil(1, [&] { return bike->CanPlayHit(); });
    EXPECT_GT(bike->GetPosX(), rearmLine);
    // The first impact took much of the speed. It is regained so that a second one can again cost
    // more than 5.
    ASSERT_TRUE(RideUpTo(15));
    EXPECT_GT(SteerUntil(-1, [&] { return !bike->CanPlayHit(); }), 5.0f);
}

TEST_F(BikeMotion, ScrapeSoundOnlyWhileSteeringIntoTheEdge) {
    HearCues();
    HeardCues heard;
    const BikeSettings s = Settings();
    Steer(0);
    MakeBike(Record(), s, s.rightEnvLimit);  // made on the limit: pushed back to the zone
    h.StepFrames(3);
    EXPECT_EQ(heard.Count("PlayScrape"), 0);
    EXPECT_FALSE(bike->IsScrapingRight());
    EXPECT_NEAR(bike->GetPosX(), s.rightEnvLimit - bike->GetQuarterWidth(), 0.01f);
    SteerUntil(1, [&] { return bike->IsScrapingRight(); });
    // Drops the cues of the approach, so that the count below covers exactly the three frames that
    // follow.
    heard.Take();
    Steer(1);
    h.StepFrames(3);
    // The cue is raised once per frame of steering into the edge, hence three for three frames.
    EXPECT_EQ(heard.Count("PlayScrape"), 3);
    EXPECT_TRUE(bike->IsScrapingRight());
}

// ---- lanes ----

TEST_F(BikeMotion, LaneIdAndOppositeSideFollowX) {
    // Lanes are 3.5 wide and include their lower x boundary. So 3.5 already belongs to lane 1
    // while -3.5 is still in lane 0, and x = 0 counts as the rider's own side.
    struct Case {
        float x;
        int laneId;
        bool opposite;
    } cases[] = {{-3.5f, 0, true},  {3.5f, 1, false},  {0.0f, 0, false},
                 {-0.01f, 0, true}, {3.49f, 0, false}, {-3.51f, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        MakeBike(Record(), Settings(), c.x);
        h.StepFrames(1);  // one physics step at least happens in 1/60 s every other frame
        EXPECT_EQ(bike->GetLaneId(), c.laneId);
        EXPECT_EQ(bike->IsOnOppositeLane(), c.opposite);
        h.GetWorld().Destroy(bike->GetObject());
    }
}

// ---- engine and gears ----

TEST(BikeGears, TheAutomaticChoiceKeepsTheEngineBelowItsLimit) {
    BikeEngine engine;
    // Entries 0 and 1 hold no usable ratio, so index 2 is the lowest driving gear.
    engine.GearRatio = {0, 0, 3.0f, 2.0f, 1.5f, 1.2f};
    EXPECT_EQ(BikeController::ChooseGear(engine, 40), 2);
    // This fixes the scale as speed x 41.25 x ratio: 40 x 41.25 x 3 = 4950.
    EXPECT_FLOAT_EQ(BikeController::TargetRpm(engine, 2, 40), 4950);

    engine.GearRatio = {0, 0, 9.0f, 7.0f, 5.5f, 4.5f};
    // Speeds lie where the next lower gear would turn too fast. At 33, index 2 would need 33 x
    // 41.25 x 9 = 12251 rpm and index 3 only 9529. At 90 the last gear is kept although it would
    // need 16706.
    const struct {
        float speed;
        int gear;
    } climb[] = {{20, 2}, {33, 3}, {43, 4}, {55, 5}, {90, 5}};
    for (const auto& c : climb)
        EXPECT_EQ(BikeController::ChooseGear(engine, c.speed), c.gear) << c.speed;
}

// The threshold of 10 is compared before the gear ratio is applied, and a result of 0 means that
// no gear was chosen.
TEST(BikeGears, NearlyStandingNoGearIsChosen) {
    BikeEngine engine;
    engine.GearRatio = {0, 0, 9.0f, 7.0f, 5.5f, 4.5f};
    EXPECT_EQ(BikeController::ChooseGear(engine, 0.2f), 0);   // 0.5 x 5.5 x 3 <= 10
    EXPECT_EQ(BikeController::ChooseGear(engine, 0.25f), 2);  // 10.3
}

TEST_F(BikeMotion, ShiftRequestsOutsideTheGearboxAreIgnored) {
    MakeBike(Record(), Manual());
    ASSERT_EQ(bike->GetGearIndex(), 2);
    bike->GearDownShift();
    EXPECT_EQ(bike->GetGearIndex(), 2);
    EXPECT_FALSE(bike->IsChangingGear());
    // All three requests count although no frame passes between them, taking the index from 2 to 5
    // without waiting for the clutch.
    for (int i = 0; i < 3; ++i) bike->GearUpShift();
    // Without this wait the pause from the accepted shifts would still be on, and the check after
    // the refused request could not tell the two apart.
    h.StepSeconds(0.1);  // the clutch pause is over
    ASSERT_EQ(bike->GetGearIndex(), 5);
    ASSERT_FALSE(bike->IsChangingGear());
    bike->GearUpShift();
    EXPECT_EQ(bike->GetGearIndex(), 5);
    EXPECT_FALSE(bike->IsChangingGear());
    bike->GearDownShift();
    EXPECT_EQ(bike->GetGearIndex(), 4);
    EXPECT_TRUE(bike->IsChangingGear());
    // The gear number is the index less one, so index 4 reads as third.
    EXPECT_EQ(bike->GetGear(), 3);
}

TEST_F(BikeMotion, AClutchPauseStopsEngineAndAccelerationForFiftyMilliseconds) {
    MakeBike(Record(), Manual());
    Pedals(true, false);
    bike->GearUpShift();
    h.StepFrames(1);
    EXPECT_TRUE(bike->IsChangingGear());
    EXPECT_EQ(bike->GetVertical(), 0) << "no throttle effect while the clutch is out";
    // Six frames have now passed since the shift, 0.1 s in all, which is well beyond the 50 ms
    // pause.
    h.StepFrames(5);  // 0.083 s
    EXPECT_FALSE(bike->IsChangingGear());
    EXPECT_EQ(bike->GetVertical(), 1);
}

TEST_F(BikeMotion, ManualAtTheRpmClampGivesNegativeTorque) {
    MakeBike(FastRecord(), Manual());
    // Third is needed to reach 34 at all comfortably below the rpm limit; the down-shift then
    // forces the engine over it.
    bike->GearUpShift();
    ASSERT_TRUE(RideUpTo(34));  // in third
    bike->GearDownShift();      // second would turn the engine at 12600 rpm
    const float clamp = bike->settings.engine.MaxEngineRPM - 100;
    // Exact comparison works because the rpm is held at the clamp value itself rather than
    // approaching it.
    ASSERT_TRUE(h.StepUntil([&] { return bike->GetRpm() == clamp; }, 60));
    EXPECT_LT(bike->GetProducedTorque(), 0);
    const float before = bike->GetSpeedMs();
    h.StepFrames(30);
    // Drag alone would take 0.6 in these 30 frames, so any greater loss shows the negative torque
    // at work.
    EXPECT_LT(bike->GetSpeedMs(), before - 30 * 1.2f * Dt()) << "losing more than drag alone";
}

TEST(BikeReadouts, DigitalSpeedRoundsTiesToEven) {
    // Ties go to the even neighbour: 42.5 shows 42 and 43.5 shows 44. Adding a half and truncating
    // would show 43 for the first.
    const struct {
        float kmh;
        int shown;
    } cases[] = {{42.5f, 42}, {43.5f, 44}, {42.49f, 42}, {42.51f, 43}, {0.0f, 0}, {87.4f, 87}};
    for (const auto& c : cases) EXPECT_EQ(BikeController::DigitalSpeed(c.kmh), c.shown) << c.kmh;
}

// ---- stall ----

TEST_F(BikeMotion, BelowStallSpeedTheBikeIsPutBackAtBaseSpeed) {
    BikeSettings slow = Manual();
    slow.startSpeed = 0.5f;  // a floor below the stall speed, so a stall can happen
    MakeBike(Record(), slow);
    // Two up-shifts move the gearbox away from its starting index 2, so that the return to 2 below
    // proves a reset.
    bike->GearUpShift();
    bike->GearUpShift();
    ASSERT_EQ(bike->GetGearIndex(), 4);
    bike->SetSpeedForTest(1.0f);  // below the stall speed, above the floor
    h.StepFrames(1);
    EXPECT_EQ(bike->GetSpeedMs(), bike->GetBaseSpeed());
    EXPECT_EQ(bike->GetGearIndex(), 2);
    EXPECT_EQ(bike->GetRpm(), bike->settings.engine.MinEngineRPM);
}

TEST_F(BikeMotion, AStallIsReportedOnceWithItsSpeed) {
    BikeSettings slow = Manual();
    slow.startSpeed = 0.5f;  // a floor below the stall speed, so a stall can happen
    MakeBike(Record(), slow);
    struct Reported {
        std::string name;
        double speed;
    };
    std::vector<Reported> reported;
    // The listener is registered under this test's address and writes to a local vector, so it has
    // to be removed under the same key before the vector goes out of scope.
    GameEvents::Raised().Add(this, [&](std::string_view name, GameEvents::Fields fields) {
        // Stays at -1 when an event carries no speed field, which would fail the lower bound
        // checked below.
        double speed = -1;
        for (const EventField& f : fields)
            if (f.key == "speed") speed = std::get<double>(f.value);
        reported.push_back({std::string(name), speed});
    });
    bike->SetSpeedForTest(1.0f);  // below the stall speed, above the floor
    h.StepFrames(1);
    GameEvents::Raised().Remove(this);
    // Events of any name are collected, so a size of one also rules out a crash or other report in
    // the same frame.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].name, "stall_reset");
    // the speed the stall check saw: below the stall speed, after this frame's coasting from 1
    EXPECT_LT(reported[0].speed, 1.0);
    // One frame of coasting from 1 leaves about 1 - 11.2 / 60 = 0.81, which lies between the floor
    // and the speed set.
    EXPECT_GT(reported[0].speed, 0.5);
    EXPECT_FALSE(bike->GetIfCrashed());
    EXPECT_EQ(bike->GetSpeedMs(), bike->GetBaseSpeed());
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
    // Only the idle and up-shift cues are kept, in order. Letting go of both pedals after gas and
    // brake together adds no cue, because the engine was already idling; that is why 15 frames
    // give three entries.
    std::vector<std::string> engine;
    for (const std::string& cue : heard.Take())
        if (cue == "PlayBikeIdle" || cue == "PlayBikeUpShifting") engine.push_back(cue);
    EXPECT_EQ(engine,
              (std::vector<std::string>{"PlayBikeIdle", "PlayBikeUpShifting", "PlayBikeIdle"}));
}

// Full throttle from the start line through the gears: the running loop's rate climbs with the
// rpm within each gear and falls back at each up-shift, so that every gear is heard.
TEST_F(BikeMotion, TheRunningLoopsPitchClimbsThroughEachGearAndDropsAtEachUpShift) {
    HearCues();
    SoundManager& sound = *SoundManager::Instance();
    const engine::AudioSource& engineSound = *sound.bikeSource;
    MakeBike(FastRecord(), LongGearbox());
    Pedals(true, false);
    // Another clip plays before the loop takes over, and the pitch formula is compared only from
    // the loop onwards.
    ASSERT_TRUE(h.StepUntil([&] { return engineSound.Clip() == sound.bikeLoop; }, 120));

    struct Gear {
        int gear;
        std::vector<float> pitches;  // one a frame
    };
    std::vector<Gear> gears;
    // The frame limit is 40 seconds of riding. The loop ends after the first frame in sixth, so
    // that group holds a single pitch.
    for (int frame = 0; frame < 40 * 60 && bike->GetGear() < 6; ++frame) {
        h.StepFrames(1);
        EXPECT_FLOAT_EQ(engineSound.Pitch(), sound.EngineLoopPitch(bike->GetRpm()));
        // A new group opens when the gear number changes, so consecutive groups stand for
        // consecutive gears.
        if (gears.empty() || gears.back().gear != bike->GetGear())
            gears.push_back({bike->GetGear(), {}});
        gears.back().pitches.push_back(engineSound.Pitch());
    }
    ASSERT_EQ(gears.size(), 6u) << "the bike rode up to its sixth gear";
    gears.pop_back();  // only just engaged
    // Five gears remain after the removal, and each step compares one with its successor, which
    // makes four up-shifts from first to fifth.
    for (size_t i = 0; i + 1 < gears.size(); ++i) {
        SCOPED_TRACE("gear " + std::to_string(gears[i].gear));
        const std::vector<float>& p = gears[i].pitches;
        const auto lowest = std::min_element(p.begin(), p.end());
        // the clutch brings the rpm down to the gear's own first; from there it only climbs
        EXPECT_TRUE(std::is_sorted(lowest, p.end())) << "no dip within the gear";
        // Two semitones are a ratio of about 1.122, so 1.15 is just above that.
        EXPECT_GT(p.back() / *lowest, 1.15f) << "the climb is heard: more than two semitones";
        const std::vector<float>& next = gears[i + 1].pitches;
        EXPECT_EQ(gears[i + 1].gear, gears[i].gear + 1);
        // The lowest pitch of the next gear is used rather than its first, because the clutch lets
        // the rpm fall over several frames.
        EXPECT_LT(*std::min_element(next.begin(), next.end()), p.back() / 1.15f)
            << "the up-shift drops the pitch as far";
    }

    Pedals(false, false);
    h.StepFrames(2);
    EXPECT_EQ(engineSound.Clip(), sound.bikeIdle);
    EXPECT_FLOAT_EQ(engineSound.Pitch(), 1.0f) << "the idle clip plays as recorded";
}

TEST_F(BikeMotion, NeedlesAndReadoutsShowSpeedAndRpm) {
    BikeSettings dials = LongGearbox();
    dials.hasAnalogSpeedIndicator = true;
    dials.maxAnalogSpeedIndicatorValue = 200;
    dials.analogSpeedIndicatorAngleAtZero = -120;
    dials.analogSpeedIndicatorAngleAtMax = 120;
    dials.hasAnalogRpmIndicator = true;
    dials.maxAnalogRpmIndicatorValue = 5000;
    dials.analogRpmIndicatorAngleAtZero = 0;
    dials.analogRpmIndicatorAngleAtMax = 100;
    MakeBike(FastRecord(), dials);
    engine::World& w = h.GetWorld();
    engine::SceneObject& speedNeedle = w.CreateObject("SpeedNeedle");
    engine::SceneObject& rpmNeedle = w.CreateObject("RpmNeedle");
    // The needles are bare objects attached after the bike is made; the bike turns them through
    // these references, and the test reads the angles back.
    bike->analogSpeedIndicator = engine::Ref<engine::SceneObject>(speedNeedle);
    bike->analogRpmIndicator = engine::Ref<engine::SceneObject>(rpmNeedle);
    ASSERT_TRUE(RideUpTo(210 / 3.6f));  // beyond the dial, and the RPM needle's scale
    h.StepFrames(1);
    EXPECT_GT(bike->GetSpeedKmh(), 200);
    // The dial runs from -120 to 120 degrees over 200 km/h. Without the stop, 210 km/h would turn
    // the needle to 132.
    EXPECT_NEAR(speedNeedle.GetTransform().LocalEulerAngles().y, 120, 1e-3f)
        << "the speed needle stops at full scale";
    // The rpm scale is 0.02 degrees per rpm, so anything above 5000 passes the 100 degree mark.
    const float rpmAngle = bike->GetRpm() * 100 / 5000;
    EXPECT_GT(rpmAngle, 100) << "the RPM needle does not";
    EXPECT_NEAR(rpmNeedle.GetTransform().LocalEulerAngles().y, rpmAngle, 0.1f);
}

}  // namespace
}  // namespace game
