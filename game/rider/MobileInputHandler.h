#pragma once
// Turns the player's input into the three process-wide values the bike and the chase camera read
// every frame: a smoothed steering value and the two pedals. Steering comes from the source of
// the control type; the pedals from on-screen buttons, or from keys with the Keyboard type, which
// also reads game controllers (left stick steers, right trigger is gas, left trigger brake).

#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "game/rider/BikeControls.h"

namespace game {

class MobileInputHandler : public engine::Component {
  public:
    /// Smoothed steering, -1 (full left) to 1 (full right).
    inline static engine::StaticValue<float> horizontalInput{0.0f};
    inline static engine::StaticValue<bool> brakePressed{false};
    inline static engine::StaticValue<bool> gasPressed{false};

    /// Rate at which buttons and keys move the raw steering value, per second.
    static constexpr float steerRampRate = 6.0f;
    /// A game controller's left stick below this (either way) counts as centred.
    static constexpr float stickDeadZone = 0.2f;
    /// A trigger pulled past this counts as a held pedal (right: gas, left: brake).
    static constexpr float triggerThreshold = 0.3f;

    // ---- authored ----
    BikeControls controlType = BikeControls::Buttons;
    float gyroTiltSensitivity = 1.0f;    ///< 0.1 to 2
    float gyroCalibrationOffset = 0.0f;  ///< lateral acceleration (g) that counts as level
    float tiltDamping = 30.0f;           ///< 1/s, smoothing rate of the steering value

    // ---- running ----
    bool leftButtonPressed = false;
    bool rightButtonPressed = false;
    float oldTilt = 0.0f;

    // ---- on-screen buttons (bound to press and release) ----
    void OnLeftButtonDown() { leftButtonPressed = true; }
    void OnLeftButtonUp() { leftButtonPressed = false; }
    void OnRightButtonDown() { rightButtonPressed = true; }
    void OnRightButtonUp() { rightButtonPressed = false; }
    void OnGasButtonDown() { gasPressed = true; }
    void OnGasButtonUp() { gasPressed = false; }
    void OnBrakeButtonDown() { brakePressed = true; }
    void OnBrakeButtonUp() { brakePressed = false; }

    void SetControlType(BikeControls type);
    /// Stored clamped to [0.1, 2].
    void SetTiltSensitivity(float sensitivity);
    /// With the Tilt type, takes the device's current lateral acceleration as level.
    void CalibrateAccelerometer();
    /// Steering, smoothing, pedals and both steering buttons back to rest.
    void ResetInput();
    /// Pedals and steering back to rest (the pause panel uses it).
    static void ResetStaticBools();

    /// One step of the button and key ramp: toward -1 or 1 when one side is held, else back to 0
    /// without overshooting.
    static float Ramp(float steering, bool left, bool right, float dt);

    void OnStart() override;
    void OnFrame() override;

  private:
    /// What the connected game controllers ask for: the strongest stick, any trigger.
    struct Pad {
        float steer = 0;
        bool gas = false;
        bool brake = false;
    };
    static Pad ReadControllers();
    float TiltSteering() const;
    void ReadKeys(float dt);
};

}  // namespace game
