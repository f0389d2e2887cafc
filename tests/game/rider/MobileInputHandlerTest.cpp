#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/rider/MobileInputHandler.h"

namespace game {
namespace {

class Input : public ::testing::Test {
  protected:
    MobileInputHandler& Make(BikeControls type) {
        auto& in = h.GetWorld().CreateObject("Input").AddComponent<MobileInputHandler>();
        in.controlType = type;
        h.StepFrames(1);
        return in;
    }
    static float Steering() { return MobileInputHandler::horizontalInput; }

    engine::Harness h;
};

TEST_F(Input, HoldingRightRisesByAHalfRampPerFrameThenClosesIn) {
    auto& in = Make(BikeControls::Buttons);
    in.OnRightButtonDown();
    for (int frame = 1; frame <= 18; ++frame) {
        h.StepFrames(1);
        ASSERT_NEAR(Steering(), 0.05f * frame, 1e-5f) << "frame " << frame;
    }
    h.StepFrames(1);
    EXPECT_NEAR(Steering(), 0.95f, 1e-5f);
    h.StepFrames(1);
    EXPECT_NEAR(Steering(), 0.975f, 1e-5f);
}

TEST_F(Input, ButtonsCentreWhenBothOrNeitherAreHeld) {
    auto& in = Make(BikeControls::Buttons);
    in.OnLeftButtonDown();
    h.StepFrames(30);
    EXPECT_LT(Steering(), -0.9f);
    in.OnRightButtonDown();
    h.StepFrames(30);
    EXPECT_NEAR(Steering(), 0, 1e-3f);
    in.OnLeftButtonUp();
    in.OnRightButtonUp();
    h.StepFrames(5);
    EXPECT_NEAR(Steering(), 0, 1e-3f);
}

TEST(InputRamp, ReturnsToZeroWithoutOvershooting) {
    const struct {
        float from;
        bool left, right;
        float to;
    } cases[] = {
        {0.05f, false, false, 0.0f}, {-0.05f, false, false, 0.0f}, {0.5f, false, false, 0.4f},
        {0.0f, false, false, 0.0f},  {0.95f, false, true, 1.0f},   {-0.95f, true, false, -1.0f},
        {0.3f, true, true, 0.2f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(MobileInputHandler::Ramp(c.from, c.left, c.right, 1.0f / 60), c.to, 1e-6f)
            << c.from << " left " << c.left << " right " << c.right;
}

TEST_F(Input, TiltIsZeroAtTheCalibratedAttitudeAndSaturates) {
    auto& in = Make(BikeControls::Tilt);
    in.tiltDamping = 1000;  // no smoothing: read the raw source
    h.SetTilt(0.2f);
    h.StepFrames(1);
    in.CalibrateAccelerometer();
    EXPECT_FLOAT_EQ(in.gyroCalibrationOffset, 0.2f);
    h.StepFrames(1);
    EXPECT_NEAR(Steering(), 0, 1e-6f);
    const struct {
        float sensitivity, tilt, steering;
    } cases[] = {
        {1, 0.2f + 1.0f / 14, 0.5f}, {1, 0.2f + 0.2f, 1.0f},     {1, 0.0f, -1.0f},
        {2, 0.2f + 1.0f / 22, 0.5f}, {0.1f, 0.2f + 0.1f, 0.34f}, {0.1f, 0.2f + 0.3f, 1.0f}};
    for (const auto& c : cases) {
        in.SetTiltSensitivity(c.sensitivity);
        h.SetTilt(c.tilt);
        h.StepFrames(1);
        EXPECT_NEAR(Steering(), c.steering, 1e-4f) << c.sensitivity << " " << c.tilt;
    }
}

TEST_F(Input, SensitivityIsClampedAndCalibrationNeedsTilt) {
    auto& in = Make(BikeControls::Buttons);
    const struct { float asked, stored; } cases[] = {{5, 2}, {0, 0.1f}, {1.5f, 1.5f}, {-3, 0.1f}};
    for (const auto& c : cases) {
        in.SetTiltSensitivity(c.asked);
        EXPECT_FLOAT_EQ(in.gyroTiltSensitivity, c.stored) << c.asked;
    }
    h.SetTilt(0.3f);
    h.StepFrames(1);
    in.CalibrateAccelerometer();
    EXPECT_EQ(in.gyroCalibrationOffset, 0.0f);
}

TEST_F(Input, KeyboardPedalsOverrideTheButtonsEveryFrame) {
    auto& in = Make(BikeControls::Keyboard);
    h.PressKey(engine::Key::W);
    h.PressKey(engine::Key::Space);
    h.StepFrames(1);
    EXPECT_TRUE(*MobileInputHandler::gasPressed);
    EXPECT_TRUE(*MobileInputHandler::brakePressed);
    h.ReleaseKey(engine::Key::W);
    h.ReleaseKey(engine::Key::Space);
    in.OnGasButtonDown();
    h.StepFrames(1);
    EXPECT_FALSE(*MobileInputHandler::gasPressed);
    EXPECT_FALSE(*MobileInputHandler::brakePressed);
}

TEST_F(Input, KeyboardLeftWinsOverRight) {
    Make(BikeControls::Keyboard);
    h.PressKey(engine::Key::A);
    h.PressKey(engine::Key::Right);
    h.StepFrames(10);
    EXPECT_LT(Steering(), -0.4f);
    h.ReleaseKey(engine::Key::A);
    h.StepFrames(30);
    EXPECT_GT(Steering(), 0.9f);
}

TEST_F(Input, ResetsClearPedalsSteeringAndButtons) {
    auto& in = Make(BikeControls::Buttons);
    in.OnRightButtonDown();
    in.OnGasButtonDown();
    in.OnBrakeButtonDown();
    h.StepFrames(10);
    MobileInputHandler::ResetStaticBools();
    EXPECT_FALSE(*MobileInputHandler::gasPressed);
    EXPECT_FALSE(*MobileInputHandler::brakePressed);
    EXPECT_EQ(*MobileInputHandler::horizontalInput, 0.0f);
    EXPECT_TRUE(in.rightButtonPressed);
    in.SetControlType(BikeControls::Tilt);
    EXPECT_FALSE(in.rightButtonPressed);
    EXPECT_EQ(in.oldTilt, 0.0f);
}

}  // namespace
}  // namespace game
