#include <gtest/gtest.h>

#include <utility>

#include "game/core/Krel_GamePlayHandler.h"
#include "tests/game/audio/HeardCues.h"
#include "tests/game/rider/BikeFixture.h"

namespace game {
namespace {

class Wheelie : public BikeFixture {
  protected:
    explicit Wheelie(float frameStep = 1.0f / 60) : BikeFixture(frameStep) {}

    void Charged() {
        bike->wheelieState = WheelingState::Charged;
        bike->curWheelieCharge = 1;
    }
    /// Starts a wheelie and rides through the preparation.
    void Lifted() {
        Charged();
        bike->StartWheeling();
        h.StepSeconds(0.7);
        ASSERT_EQ(bike->wheelieState, WheelingState::Wheeling);
    }
};

TEST_F(Wheelie, AFreshBikeChargesForTwentySeconds) {
    MakeBike();
    h.StepSeconds(19.9);
    EXPECT_EQ(bike->wheelieState, WheelingState::Charging);
    bike->StartWheeling();
    EXPECT_EQ(bike->wheelieState, WheelingState::Charging)
        << "no wheelie before the charge is full";
    h.StepSeconds(0.2);
    EXPECT_EQ(bike->wheelieState, WheelingState::Charged);
    EXPECT_EQ(bike->curWheelieCharge, 1.0f);
}

TEST_F(Wheelie, PreparationLastsJustOverSixTenths) {
    MakeBike();
    Charged();
    bike->curStrafe = 0.01f;
    Steer(1);
    bike->StartWheeling();
    EXPECT_EQ(bike->wheelieState, WheelingState::Preparing);
    // The first step counts a frame at once; then one per frame: 0.6 s is 36 steps.
    h.StepFrames(34);
    EXPECT_EQ(bike->wheelieState, WheelingState::Preparing);
    h.StepFrames(2);
    EXPECT_EQ(bike->wheelieState, WheelingState::Wheeling);
    EXPECT_TRUE(bike->GetIfWheelingRight());
}

TEST_F(Wheelie, ReleasingKeepsOrEmptiesTheChargeByPhase) {
    MakeBike();
    Charged();
    bike->StartWheeling();
    h.StepFrames(10);
    bike->EndWheeling();
    EXPECT_EQ(bike->wheelieState, WheelingState::Charged);
    EXPECT_EQ(bike->curWheelieCharge, 1.0f) << "released while preparing: the charge stays";
    h.StepFrames(40);
    EXPECT_EQ(bike->wheelieState, WheelingState::Charged)
        << "the stopped preparation does not lift";

    Lifted();
    h.StepSeconds(1);
    EXPECT_GT(bike->curWheelieCharge, 0.8f);
    bike->EndWheeling();
    EXPECT_EQ(bike->wheelieState, WheelingState::Charging);
    EXPECT_EQ(bike->curWheelieCharge, 0.0f) << "released while up: the charge is gone";
    bike->EndWheeling();
    EXPECT_EQ(bike->wheelieState, WheelingState::Charging) << "Charging is left alone";
}

TEST_F(Wheelie, AFullChargeLastsAboutEightSeconds) {
    MakeBike();
    Lifted();
    h.StepSeconds(8.0);  // about 8.1 s up
    EXPECT_EQ(bike->wheelieState, WheelingState::Wheeling);
    EXPECT_NEAR(bike->GetCurrentWheelingValue(), 36, 0.01f);
    h.StepSeconds(0.4);
    EXPECT_EQ(bike->wheelieState, WheelingState::Charging);
    EXPECT_LT(bike->curWheelieCharge, 0.05f) << "emptied, then charging again";
}

TEST_F(Wheelie, NoStartRightAfterAnEdgeImpact) {
    MakeBike();
    Charged();
    bike->curSpeed = 10;
    PlaceAt(bike->rightEnvLimit);
    h.StepFrames(1);
    ASSERT_FALSE(bike->canPlayHit);
    bike->StartWheeling();
    EXPECT_EQ(bike->wheelieState, WheelingState::Charged);
}

TEST_F(Wheelie, ScrapingAndTheRunsEndCancel) {
    MakeBike();
    Lifted();
    bike->curSpeed = 10;
    PlaceAt(bike->rightEnvLimit);
    h.StepFrames(1);
    EXPECT_EQ(bike->wheelieState, WheelingState::Charging);

    PlaceAt(0);
    h.StepFrames(1);  // back inside: re-armed
    Lifted();
    Krel_GamePlayHandler::gameState = GameState::Finished;
    h.StepFrames(1);
    EXPECT_EQ(bike->wheelieState, WheelingState::Charging);
    EXPECT_LT(bike->curWheelieCharge, 0.001f) << "emptied, then one frame of charging";
}

TEST_F(Wheelie, WhileUpItSteersSharperAndAcceleratesHarder) {
    MakeBike();
    bike->GearRatio = {0, 0, 9.0f};
    Pedals(true, false);
    Steer(1);
    // The same start for both: speed, lean and the torque of the last engine update.
    auto oneFrame = [&] {
        bike->curSpeed = 10;
        bike->curMotorRotation = 0;
        bike->mEngineProducedTorque = 100;
        h.StepFrames(1);
        return std::pair{bike->curSpeed - 10 + 1.2f * Dt(), bike->curMotorRotation};
    };
    const auto [normalGain, normalLean] = oneFrame();
    Lifted();
    const auto [wheelieGain, wheelieLean] = oneFrame();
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
    Lifted();
    h.StepSeconds(3);
    ASSERT_NEAR(bike->curWheelieValue, 36, 0.01f);
    bike->EndWheeling();
    int frames = 0;
    while (bike->curWheelieValue > 0 && frames < 200) {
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
