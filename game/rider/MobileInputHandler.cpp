#include "game/rider/MobileInputHandler.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game {

using engine::Input;
using engine::Key;

void MobileInputHandler::SetControlType(BikeControls type) {
    controlType = type;
    ResetInput();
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
}

void MobileInputHandler::ResetStaticBools() {
    gasPressed = false;
    brakePressed = false;
    horizontalInput = 0.0f;
}

float MobileInputHandler::Ramp(float steering, bool left, bool right, float dt) {
    const float step = steerRampRate * dt;
    if (left && !right) return std::max(-1.0f, steering - step);
    if (right && !left) return std::min(1.0f, steering + step);
    if (steering > 0) return std::max(0.0f, steering - step);
    if (steering < 0) return std::min(0.0f, steering + step);
    return 0.0f;
}

void MobileInputHandler::OnStart() {
    horizontalInput = 0.0f;
    oldTilt = 0;
    gasPressed = false;
    brakePressed = false;
}

float MobileInputHandler::TiltSteering() const {
    const float lateral = Input::Acceleration().x - gyroCalibrationOffset;
    return std::clamp(lateral * (gyroTiltSensitivity * 4 + 3), -1.0f, 1.0f);
}

void MobileInputHandler::ReadKeys(float dt) {
    const bool left = Input::GetKey(Key::Left) || Input::GetKey(Key::A);
    const bool right = !left && (Input::GetKey(Key::Right) || Input::GetKey(Key::D));
    horizontalInput = Ramp(horizontalInput, left, right, dt);
    gasPressed = Input::GetKey(Key::Up) || Input::GetKey(Key::W);
    brakePressed = Input::GetKey(Key::Down) || Input::GetKey(Key::S) || Input::GetKey(Key::Space);
}

void MobileInputHandler::OnFrame() {
    const float dt = engine::Time::DeltaTime();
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
    oldTilt += (horizontalInput - oldTilt) * std::clamp(tiltDamping * dt, 0.0f, 1.0f);
    horizontalInput = oldTilt;
}

}  // namespace game
