/*
 * Feeds buttons, keys, controllers and tilt to an input handler in a bare world, without the
 * gameplay scene, and reads back the steering, the pedals and the control type. Steering and
 * pedals are static values, while the type, the held buttons and the calibration belong to one
 * handler. The fixture's tests get their handler from Make, which has already run one frame with
 * it. The first half covers how each type turns input into steering and pedals; the second covers
 * how the type follows the device last used, and how pinning stops that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/Harness.h"
#include "game/rider/MobileInputHandler.h"

namespace game {
namespace {

class Input : public ::testing::Test {
  protected:
    MobileInputHandler& Make(BikeControls type) {
        auto& in = h.GetWorld().CreateObject("Input").AddComponent<MobileInputHandler>();
        // Only the starting type: a device used later replaces it, unless the type is pinned.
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
    // Each frame the ramp aims 0.1 further and the smoothing covers half of that, so steering
    // gains 0.05 a frame and stands at 0.9 after 18.
    for (int frame = 1; frame <= 18; ++frame) {
        h.StepFrames(1);
        ASSERT_NEAR(Steering(), 0.05f * frame, 1e-5f) << "frame " << frame;
    }
    h.StepFrames(1);
    EXPECT_NEAR(Steering(), 0.95f, 1e-5f);
    // The aim is now capped at 1, so from 0.95 only half of the remaining 0.05 is added, giving
    // 0.975. Full lock is approached ever more slowly and not passed.
    h.StepFrames(1);
    EXPECT_NEAR(Steering(), 0.975f, 1e-5f);
}

TEST_F(Input, ButtonsCentreWhenBothOrNeitherAreHeld) {
    auto& in = Make(BikeControls::Buttons);
    in.OnLeftButtonDown();
    h.StepFrames(30);
    EXPECT_LT(Steering(), -0.9f);
    // Left is still held here. The two buttons cancel out and steering goes back to the centre;
    // the newer press does not win.
    in.OnRightButtonDown();
    h.StepFrames(30);
    // Near the centre each frame halves what is left, so the value comes close to zero without
    // having to hit it, hence the tolerance.
    EXPECT_NEAR(Steering(), 0, 1e-3f);
    in.OnLeftButtonUp();
    in.OnRightButtonUp();
    h.StepFrames(5);
    EXPECT_NEAR(Steering(), 0, 1e-3f);
}

TEST(InputRamp, ReturnsToZeroWithoutOvershooting) {
    // In 1/60 s the ramp moves by 0.1, before any smoothing. From 0.05 with nothing held it stops
    // at 0 and does not swing to -0.05, from 0.95 with right held it stops at 1, and with both
    // held it centres as if neither were, taking 0.3 to 0.2.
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
    // Takes the current tilt as the neutral position, which is why a frame was stepped after
    // setting it to 0.2.
    in.CalibrateAccelerometer();
    EXPECT_FLOAT_EQ(in.gyroCalibrationOffset, 0.2f);
    h.StepFrames(1);
    EXPECT_NEAR(Steering(), 0, 1e-6f);
    // The rows fit a gain of 3 + 4 * sensitivity, applied to the tilt past the 0.2 offset and
    // clamped to -1..1. Sensitivity 1 gives 7, so 1/14 steers 0.5 and 0.2 would give 1.4 but stops
    // at 1. Sensitivity 2 gives 11, so 1/22 steers 0.5. Sensitivity 0.1 gives 3.4, so 0.1 steers
    // 0.34, and 0.3 would give 1.02.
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
    // Values are held to the range 0.1 to 2, so zero or a negative request still leaves a little
    // tilt response.
    const struct { float asked, stored; } cases[] = {{5, 2}, {0, 0.1f}, {1.5f, 1.5f}, {-3, 0.1f}};
    for (const auto& c : cases) {
        in.SetTiltSensitivity(c.asked);
        EXPECT_FLOAT_EQ(in.gyroTiltSensitivity, c.stored) << c.asked;
    }
    h.SetTilt(0.3f);
    h.StepFrames(1);
    // The type is Buttons here, so the call leaves the offset at zero despite the tilt of 0.3.
    in.CalibrateAccelerometer();
    EXPECT_EQ(in.gyroCalibrationOffset, 0.0f);
}

// The on-screen gas is held when a key takes over: the keys alone decide the pedals from then on.
TEST_F(Input, WithTheKeyboardReleasingEveryKeyClearsThePedalsThoughAButtonIsHeld) {
    auto& in = Make(BikeControls::Buttons);
    in.OnGasButtonDown();
    h.StepFrames(1);
    EXPECT_TRUE(*MobileInputHandler::gasPressed);
    h.PressKey(engine::Key::W);
    h.PressKey(engine::Key::Space);
    h.StepFrames(1);
    EXPECT_EQ(in.controlType, BikeControls::Keyboard);
    EXPECT_TRUE(*MobileInputHandler::gasPressed);
    EXPECT_TRUE(*MobileInputHandler::brakePressed);
    h.ReleaseKey(engine::Key::W);
    h.ReleaseKey(engine::Key::Space);
    h.StepFrames(1);
    // The button still counts as held, so the cleared gas below shows that the keyboard type does
    // not look at it.
    EXPECT_TRUE(in.gasButtonPressed);
    EXPECT_FALSE(*MobileInputHandler::gasPressed);
    EXPECT_FALSE(*MobileInputHandler::brakePressed);
}

TEST_F(Input, APinnedKeyboardIgnoresTheOnScreenPedals) {
    auto& in = Make(BikeControls::Buttons);
    in.PinControlType(BikeControls::Keyboard);
    // Without the pin this press would select Buttons and open the gas, as the device table below
    // shows for the gas button.
    in.OnGasButtonDown();
    h.StepFrames(1);
    EXPECT_EQ(in.controlType, BikeControls::Keyboard);
    EXPECT_FALSE(*MobileInputHandler::gasPressed);
}

TEST_F(Input, KeyboardLeftWinsOverRight) {
    Make(BikeControls::Keyboard);
    // Unlike the on-screen buttons, opposite keys do not cancel: left steers for as long as it is
    // held, and right takes over once it is released.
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
    // Clears the shared static values at once, without a frame. It does not touch any handler's
    // own state, so the right button still counts as held afterwards.
    MobileInputHandler::ResetStaticBools();
    EXPECT_FALSE(*MobileInputHandler::gasPressed);
    EXPECT_FALSE(*MobileInputHandler::brakePressed);
    EXPECT_EQ(*MobileInputHandler::horizontalInput, 0.0f);
    EXPECT_TRUE(in.rightButtonPressed);
    // Changing the type is what drops the handler's held buttons and its remembered tilt, so that
    // neither leaks into the new type.
    in.SetControlType(BikeControls::Tilt);
    EXPECT_FALSE(in.rightButtonPressed);
    EXPECT_EQ(in.oldTilt, 0.0f);
}

// ---- the type follows the device used ----

struct DeviceCase {
    std::string name;
    BikeControls from;
    // Whether the device reports an accelerometer; without one, even a tilt of 0.5 selects
    // nothing.
    bool accelerometer;
    // Uses the device once. The caller steps a frame afterwards, but an entry may step frames
    // itself, as the slow change of grip does.
    std::function<void(engine::Harness&, MobileInputHandler&)> use;
    BikeControls to;
};

void Tilt(engine::Harness& h, float lateral) {
    h.SetTilt(lateral);
}

TEST(InputFollowsTheDevice, EachDeviceSelectsItsTypeAndOnlyItsOwn) {
    using B = BikeControls;
    using H = engine::Harness;
    using M = MobileInputHandler;
    // Steering buttons take over from any type tried here, but the brake leaves Tilt in place, so
    // a rider can brake while tilting. The same brake press does take over from Keyboard in a
    // later test.
    const DeviceCase cases[] = {
        {"left button", B::Keyboard, false, [](H&, M& in) { in.OnLeftButtonDown(); }, B::Buttons},
        {"right button", B::Tilt, true, [](H&, M& in) { in.OnRightButtonDown(); }, B::Buttons},
        {"gas button", B::Keyboard, false, [](H&, M& in) { in.OnGasButtonDown(); }, B::Buttons},
        {"brake button while tilting", B::Tilt, true, [](H&, M& in) { in.OnBrakeButtonDown(); },
         B::Tilt},
        {"a key", B::Buttons, false, [](H& h, M&) { h.PressKey(engine::Key::Escape); },
         B::Keyboard},
        {"a controller button", B::Tilt, true,
         [](H& h, M&) {
             h.GetInput().SetControllerConnected(0, true);
             h.GetInput().SetControllerButton(0, engine::ControllerButton::East, true);
         },
         B::Keyboard},
        {"a controller trigger", B::Buttons, false,
         [](H& h, M&) {
             h.GetInput().SetControllerConnected(2, true);
             h.GetInput().SetControllerAxis(2, engine::ControllerAxis::RightTrigger, 0.6f);
         },
         B::Keyboard},
        {"a tilt on a device with an accelerometer", B::Buttons, true,
         [](H& h, M&) { Tilt(h, 0.2f); }, B::Tilt},
        {"a tilt the other way from the keyboard", B::Keyboard, true,
         [](H& h, M&) { Tilt(h, -0.2f); }, B::Tilt},
        {"a tilt on a device without one", B::Buttons, false, [](H& h, M&) { Tilt(h, 0.5f); },
         B::Buttons},
        {"a small tilt", B::Buttons, true, [](H& h, M&) { Tilt(h, 0.1f); }, B::Buttons},
        {"a slow change of grip", B::Buttons, true,
         [](H& h, M&) {
             for (int frame = 1; frame <= 300; ++frame) {
                 // Ends at 0.4, twice the tilt that switches the type when it comes at once, but
                 // in steps of about 0.0013. What counts is a quick change, not the angle reached.
                 Tilt(h, 0.4f * frame / 300);
                 h.StepFrames(1);
             }
         },
         B::Buttons},
        {"a pointer press beside the controls", B::Keyboard, false,
         [](H& h, M&) {
             h.SetPointer({640, 360}, true);
         },
         B::Keyboard},
        {"a connected controller left alone", B::Buttons, false,
         [](H& h, M&) {
             h.GetInput().SetControllerConnected(0, true);
             // A deflection this small does not count as use, so a resting stick that is slightly
             // off centre cannot take the controls away.
             h.GetInput().SetControllerAxis(0, engine::ControllerAxis::LeftX, 0.1f);
         },
         B::Buttons},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own harness, so held keys, connected controllers and tilt do not
        // carry over from the one before.
        engine::Harness h;
        h.GetInput().SetAccelerometerPresent(c.accelerometer);
        auto& in = h.GetWorld().CreateObject("Input").AddComponent<MobileInputHandler>();
        in.controlType = c.from;
        // One frame at rest comes first, so that what the case does next is a change from it.
        h.StepFrames(1);
        c.use(h, in);
        h.StepFrames(1);
        EXPECT_EQ(in.controlType, c.to);
    }
}

TEST_F(Input, ASwitchKeepsTheSteeringAndHandsThePedalsToTheNewSource) {
    auto& in = Make(BikeControls::Keyboard);
    h.PressKey(engine::Key::D);
    h.PressKey(engine::Key::W);
    h.StepFrames(10);
    const float steering = Steering();
    EXPECT_GT(steering, 0.4f);
    // The D and W keys stay down from here on, yet the button press takes over within the call,
    // before any frame runs.
    in.OnBrakeButtonDown();
    EXPECT_EQ(in.controlType, BikeControls::Buttons);
    EXPECT_FALSE(*MobileInputHandler::gasPressed) << "the key's gas does not stay on";
    EXPECT_TRUE(*MobileInputHandler::brakePressed);
    // With no steering button held the ramp aims 0.1 towards the centre and the smoothing applies
    // half, which is the 0.05 expected below. The held D key no longer steers.
    h.StepFrames(1);
    // one frame of the buttons' centring, smoothed: a step back, not a jump to the centre
    EXPECT_NEAR(Steering(), steering - 0.05f, 1e-4f);
    EXPECT_TRUE(*MobileInputHandler::brakePressed);
}

TEST_F(Input, APinnedTypeStaysWhateverIsUsedUntilUnpinned) {
    auto& in = Make(BikeControls::Buttons);
    in.PinControlType(BikeControls::Tilt);
    h.PressKey(engine::Key::Up);
    h.StepFrames(1);
    in.OnLeftButtonDown();
    h.StepFrames(1);
    EXPECT_EQ(in.controlType, BikeControls::Tilt);
    in.UnpinControlType();
    // The check follows without a StepFrames, so TapKey has to advance the world by itself.
    h.TapKey(engine::Key::Down);
    EXPECT_EQ(in.controlType, BikeControls::Keyboard);
}

// A restart builds a new handler; a rider still holding the keys rides on with them.
TEST_F(Input, TheLastUsedTypeCarriesOverToTheNextRun) {
    auto& first = Make(BikeControls::Buttons);
    h.PressKey(engine::Key::Up);
    h.StepFrames(1);
    // The frame after this lets the old handler go before the next is made, while the Up key stays
    // down throughout.
    h.GetWorld().Destroy(first.GetObject());
    h.StepFrames(1);
    auto& next = Make(BikeControls::Buttons);
    h.StepFrames(1);
    // Make asked for Buttons, so Keyboard here comes from the earlier use and not from the
    // starting type.
    EXPECT_EQ(next.controlType, BikeControls::Keyboard);
    EXPECT_TRUE(*MobileInputHandler::gasPressed);
}

}  // namespace
}  // namespace game
