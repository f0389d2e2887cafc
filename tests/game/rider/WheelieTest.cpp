#include <gtest/gtest.h>

#include <utility>

#include "game/flow/Krel_GamePlayHandler.h"
#include "tests/game/audio/HeardCues.h"
#include "tests/game/rider/BikeFixture.h"

namespace game {
namespace {

class Wheelie : public BikeFixture {
  protected:
    explicit Wheelie(float frameStep = 1.0f / 60) : BikeFixture(frameStep) {}
};

TEST_F(Wheelie, AFreshBikeChargesForTwentySeconds) {
    MakeBike();
    h.StepSeconds(19.9);
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charging);
    bike->StartWheeling();
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charging)
        << "no wheelie before the charge is full";
    h.StepSeconds(0.2);
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charged);
    EXPECT_EQ(bike->GetWheelieCharge(), 1.0f);
}

TEST_F(Wheelie, PreparationLastsJustOverSixTenths) {
    MakeBike();
    ChargeWheelie();
    Steer(1);
    h.StepFrames(1);  // moving right
    bike->StartWheeling();
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Preparing);
    // The first step counts a frame at once; then one per frame: 0.6 s is 36 steps.
    h.StepFrames(34);
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Preparing);
    h.StepFrames(2);
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Wheeling);
    EXPECT_TRUE(bike->GetIfWheelingRight());
}

TEST_F(Wheelie, ReleasingKeepsOrEmptiesTheChargeByPhase) {
    MakeBike();
    ChargeWheelie();
    bike->StartWheeling();
    h.StepFrames(10);
    bike->EndWheeling();
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charged);
    EXPECT_EQ(bike->GetWheelieCharge(), 1.0f) << "released while preparing: the charge stays";
    h.StepFrames(40);
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charged)
        << "the stopped preparation does not lift";

    Lift();
    h.StepSeconds(1);
    EXPECT_GT(bike->GetWheelieCharge(), 0.8f);
    bike->EndWheeling();
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charging);
    EXPECT_EQ(bike->GetWheelieCharge(), 0.0f) << "released while up: the charge is gone";
    bike->EndWheeling();
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charging) << "Charging is left alone";
}

TEST_F(Wheelie, AFullChargeLastsAboutEightSeconds) {
    MakeBike();
    Lift();
    h.StepSeconds(8.0);  // about 8.1 s up
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Wheeling);
    EXPECT_NEAR(bike->GetCurrentWheelingValue(), 36, 0.01f);
    h.StepSeconds(0.4);
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charging);
    EXPECT_LT(bike->GetWheelieCharge(), 0.05f) << "emptied, then charging again";
}

TEST_F(Wheelie, NoStartRightAfterAnEdgeImpact) {
    MakeBike();
    ChargeWheelie();
    SteerUntil(1, [&] { return !bike->CanPlayHit(); });  // into the right edge
    bike->StartWheeling();
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charged);
}

TEST_F(Wheelie, ScrapingAndTheRunsEndCancel) {
    MakeBike();
    Lift();
    SteerUntil(1, [&] { return bike->IsScrapingRight(); });
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charging);

    SteerUntil(-1, [&] { return bike->CanPlayHit(); });  // back inside: re-armed
    Lift();
    Krel_GamePlayHandler::gameState = GameState::Finished;
    h.StepFrames(1);
    EXPECT_EQ(bike->GetWheelieState(), WheelingState::Charging);
    EXPECT_LT(bike->GetWheelieCharge(), 0.001f) << "emptied, then one frame of charging";
}

TEST_F(Wheelie, WhileUpItSteersSharperAndAcceleratesHarder) {
    // Two bikes ridden alike, so both have the same speed, lean and torque of the last engine
    // update when one of them is up; then one frame of gas and full steering for both.
    BikeSettings one = Settings();
    one.engine.GearRatio = {0, 0, 9.0f};
    BikeController& normal = AddBike(Record(), one);
    BikeController& wheeling = AddBike(Record(), one);
    ChargeWheelie(wheeling);
    Pedals(true, false);
    Lift(wheeling);
    ASSERT_EQ(normal.GetSpeedMs(), wheeling.GetSpeedMs());
    ASSERT_EQ(normal.GetProducedTorque(), wheeling.GetProducedTorque());
    const float start = normal.GetSpeedMs();
    Steer(1);
    h.StepFrames(1);
    auto gain = [&](const BikeController& b) { return b.GetSpeedMs() - start + 1.2f * Dt(); };
    const float normalGain = gain(normal), wheelieGain = gain(wheeling);
    const float normalLean = normal.GetMotorRotation();
    const float wheelieLean = wheeling.GetMotorRotation();
    EXPECT_GT(normalGain, 0);
    EXPECT_NEAR(wheelieGain / normalGain, 2.5f, 1e-3f);
    // the lean target also follows the speed, which the harder push changed a little
    EXPECT_NEAR(wheelieLean / normalLean, 1.8f, 0.01f);
}

// The fall of the front wheel grows with the time since the wheelie ended, counted per frame:
// at a lower frame rate the same fall takes fewer, longer frames.
struct FallCase {
    float frameStep;
    int frames;
};

class WheelieFall : public Wheelie, public ::testing::WithParamInterface<FallCase> {
  protected:
    WheelieFall() : Wheelie(GetParam().frameStep) {}
};

TEST_P(WheelieFall, TheFrontWheelIsDownAfterAFrameRateDependentCount) {
    HearCues();
    MakeBike();
    HeardCues heard;
    Lift();
    h.StepSeconds(3);
    ASSERT_NEAR(bike->GetCurrentWheelingValue(), 36, 0.01f);
    bike->EndWheeling();
    int frames = 0;
    while (bike->GetCurrentWheelingValue() > 0 && frames < 200) {
        h.StepFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().frames);
    EXPECT_EQ(heard.Count("PlayWheelieEnd"), 1);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, WheelieFall,
                         ::testing::Values(FallCase{1.0f / 60, 43}, FallCase{1.0f / 30, 27}));

}  // namespace
}  // namespace game
