/*
 * Each frame settles the control type, gets a steering value from that type's source and smooths
 * it into the shared horizontalInput. Button callbacks set held flags and pedals between frames,
 * and the ramp in OnFrame turns the steering flags into movement. Device changes pass through
 * FollowDevice, which, unless a type is pinned, records the choice in a static for the next
 * OnStart to take up.
 */
#include "game/rider/MobileInputHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/rider/RideControls.h"

namespace game {

using engine::Input;

// ---- on-screen buttons ----

void MobileInputHandler::OnLeftButtonDown() {
    FollowDevice(BikeControls::Buttons);
    leftButtonPressed = true;
}

void MobileInputHandler::OnRightButtonDown() {
    FollowDevice(BikeControls::Buttons);
    rightButtonPressed = true;
}

void MobileInputHandler::OnGasButtonDown() {
    // The held flag is set first because FollowDevice copies it into gasPressed when the type
    // changes; setting gasPressed below covers a press that changes no type.
    gasButtonPressed = true;
    FollowDevice(PedalSource());
    gasPressed = true;
}

void MobileInputHandler::OnGasButtonUp() {
    gasButtonPressed = false;
    gasPressed = false;
}

void MobileInputHandler::OnBrakeButtonDown() {
    brakeButtonPressed = true;
    FollowDevice(PedalSource());
    brakePressed = true;
}

void MobileInputHandler::OnBrakeButtonUp() {
    brakeButtonPressed = false;
    brakePressed = false;
}

BikeControls MobileInputHandler::PedalSource() const {
    return controlType == BikeControls::Tilt ? BikeControls::Tilt : BikeControls::Buttons;
}

// ---- the control type ----

void MobileInputHandler::SetControlType(BikeControls type) {
    controlType = type;
    ResetInput();
}

void MobileInputHandler::PinControlType(BikeControls type) {
    pinnedControls = type;
    SetControlType(type);
}

void MobileInputHandler::UnpinControlType() {
    pinnedControls->reset();
}

void MobileInputHandler::FollowDevice(BikeControls type) {
    if (IsPinned()) return;
    // Recorded even when the type is already active, so the authored type becomes a remembered
    // choice once its device is used.
    lastUsedControls = type;
    if (controlType == type) return;
    controlType = type;
    // The steering carries on from where it is; the pedals change hands. Keys set them every
    // frame, the other sources only on a press, so those take them as the on-screen pedals are
    // held right now (a key's gas must not stay stuck on).
    if (type != BikeControls::Keyboard) {
        gasPressed = gasButtonPressed;
        brakePressed = brakeButtonPressed;
    }
}

void MobileInputHandler::FollowFrameDevices(float dt) {
    using engine::InputDevice;
    const float lateral = Input::Acceleration().x;
    const bool tilted =
        Input::HasAccelerometer() && std::abs(lateral - settledTilt) > tiltSelectThreshold;
    // At 0.02 s a frame and a settle time of 1 s, 2% of the gap is closed. A settle time of 0
    // takes the reading at once, and the clamp below keeps a long frame from overshooting.
    const float settle = tiltSettleTime > 0 ? dt / tiltSettleTime : 1.0f;
    settledTilt += (lateral - settledTilt) * std::clamp(settle, 0.0f, 1.0f);
    // Keys and controllers are tested first, so a tilt in the same frame does not win over them.
    if (Input::DeviceUsed(InputDevice::Keyboard) || Input::DeviceUsed(InputDevice::Controller))
        FollowDevice(BikeControls::Keyboard);
    else if (tilted && controlType != BikeControls::Tilt)
        FollowDevice(BikeControls::Tilt);
}

void MobileInputHandler::SetTiltSensitivity(float sensitivity) {
    gyroTiltSensitivity = std::clamp(sensitivity, 0.1f, 2.0f);
}

void MobileInputHandler::CalibrateAccelerometer() {
    if (controlType == BikeControls::Tilt) gyroCalibrationOffset = Input::Acceleration().x;
}

void MobileInputHandler::ResetInput() {
    ResetStaticBools();
    oldTilt = 0;
    leftButtonPressed = false;
    rightButtonPressed = false;
    gasButtonPressed = false;
    brakeButtonPressed = false;
}

void MobileInputHandler::ResetStaticBools() {
    gasPressed = false;
    brakePressed = false;
    horizontalInput = 0.0f;
}

float MobileInputHandler::Ramp(float steering, bool left, bool right, float dt) {
    // At 6 per second a 0.02 s frame moves 0.12: held right, 0.95 goes to 1, not 1.07; with
    // nothing held, 0.05 goes to 0. Both sides held act as none.
    const float step = steerRampRate * dt;
    if (left && !right) return std::max(-1.0f, steering - step);
    if (right && !left) return std::min(1.0f, steering + step);
    if (steering > 0) return std::max(0.0f, steering - step);
    if (steering < 0) return std::min(0.0f, steering + step);
    return 0.0f;
}

// ---- frames ----

void MobileInputHandler::OnStart() {
    // A pinned type goes before the last used one, and that before the authored one.
    if (IsPinned())
        controlType = **pinnedControls;
    else if (lastUsedControls->has_value())
        controlType = **lastUsedControls;
    // Starting from the current reading keeps a device already held at an angle from counting as
    // tilted.
    settledTilt = Input::Acceleration().x;
    horizontalInput = 0.0f;
    oldTilt = 0;
    gasPressed = false;
    brakePressed = false;
}

float MobileInputHandler::TiltSteering() const {
    const float lateral = Input::Acceleration().x - gyroCalibrationOffset;
    // Sensitivity 1 multiplies by 7, so about 0.14 g gives full steering; 0.1 multiplies by 3.4
    // and 2 by 11.
    return std::clamp(lateral * (gyroTiltSensitivity * 4 + 3), -1.0f, 1.0f);
}

MobileInputHandler::Pad MobileInputHandler::ReadControllers() {
    Pad pad;
    pad.steer = RideControls::Analog(RideAction::Right) - RideControls::Analog(RideAction::Left);
    if (std::abs(pad.steer) < stickDeadZone) pad.steer = 0;
    pad.gas = RideControls::Analog(RideAction::Gas) > triggerThreshold;
    pad.brake = RideControls::Analog(RideAction::Brake) > triggerThreshold;
    return pad;
}

void MobileInputHandler::ReadKeys(float dt) {
    const Pad pad = ReadControllers();
    const bool left = RideControls::Pressed(RideAction::Left);
    // Left wins when both are pressed, unlike the on-screen buttons, which cancel out in Ramp.
    const bool right = !left && RideControls::Pressed(RideAction::Right);
    if (pad.steer != 0 && !left && !right) {
        // the stick sets how far to steer; the value still moves there at the ramp rate
        const float step = steerRampRate * dt;
        // From 0 with a step of 0.12, a stick at 0.5 gives 0.12; once within a step it gives 0.5
        // itself.
        horizontalInput = std::clamp(pad.steer, horizontalInput - step, horizontalInput + step);
    } else {
        horizontalInput = Ramp(horizontalInput, left, right, dt);
    }
    gasPressed = RideControls::Pressed(RideAction::Gas) || pad.gas;
    brakePressed = RideControls::Pressed(RideAction::Brake) || pad.brake;
}

void MobileInputHandler::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    FollowFrameDevices(dt);
    switch (controlType) {
        case BikeControls::Buttons:
            horizontalInput = Ramp(horizontalInput, leftButtonPressed, rightButtonPressed, dt);
            break;
        case BikeControls::Tilt:
            horizontalInput = TiltSteering();
            break;
        case BikeControls::Keyboard:
            ReadKeys(dt);
            break;
    }
    // At 30 per second a 0.02 s frame closes 60% of the gap; from about 0.033 s on, the clamp
    // makes the value reach its target in one frame.
    oldTilt += (horizontalInput - oldTilt) * std::clamp(tiltDamping * dt, 0.0f, 1.0f);
    horizontalInput = oldTilt;
}

}  // namespace game
