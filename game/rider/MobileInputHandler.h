#pragma once
// Turns the player's input into the three process-wide values the bike and the chase camera read
// every frame: a smoothed steering value and the two pedals. Steering comes from the source of
// the control type; the pedals from on-screen buttons, or with the Keyboard type from the keys,
// buttons and axes bound to the riding actions (RideControls: by default the arrows and WASD, the
// left stick steers, the right trigger is gas and the left one brake).
//
// The control type follows the device the player last used: a press on an on-screen steering
// button or pedal selects Buttons, a key or a controller selects Keyboard, a deliberate tilt of a
// device that has an accelerometer selects Tilt. The pedal buttons belong to Tilt as much as to
// Buttons, so pressing one while tilting keeps Tilt. A pinned type (the settings' choice) stops
// the following.

#include <optional>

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
    /// The type the player's hands last chose, kept over scene changes so that a rider at the
    /// keyboard is still one on the next run; empty until a device has been used.
    inline static engine::StaticValue<std::optional<BikeControls>> lastUsedControls{};
    /// The type pinned in the settings; while set, using a device changes nothing.
    inline static engine::StaticValue<std::optional<BikeControls>> pinnedControls{};

    /// Rate at which buttons and keys move the raw steering value, per second.
    static constexpr float steerRampRate = 6.0f;
    /// A game controller's left stick below this (either way) counts as centred.
    static constexpr float stickDeadZone = 0.2f;
    /// A trigger pulled past this counts as a held pedal (right: gas, left: brake).
    static constexpr float triggerThreshold = 0.3f;

    // ---- authored ----
    /// The type of a run that starts before any device has been used.
    BikeControls controlType = BikeControls::Buttons;
    float gyroTiltSensitivity = 1.0f;    ///< 0.1 to 2
    float gyroCalibrationOffset = 0.0f;  ///< lateral acceleration (g) that counts as level
    float tiltDamping = 30.0f;           ///< 1/s, smoothing rate of the steering value
    /// A tilt selects Tilt when the lateral acceleration is this far (g) from the attitude the
    /// device has settled at; a hand is never quite still, so less does not count.
    float tiltSelectThreshold = 0.15f;
    /// s for the settled attitude to follow the device, so a slow change of grip never counts.
    float tiltSettleTime = 1.0f;

    // ---- running ----
    bool leftButtonPressed = false;
    bool rightButtonPressed = false;
    bool gasButtonPressed = false;  ///< the on-screen pedals as held, whatever the type
    bool brakeButtonPressed = false;
    float oldTilt = 0.0f;
    float settledTilt = 0.0f;  ///< g, lateral acceleration the device has settled at

    // ---- on-screen buttons (bound to press and release) ----
    void OnLeftButtonDown();
    void OnLeftButtonUp() { leftButtonPressed = false; }
    void OnRightButtonDown();
    void OnRightButtonUp() { rightButtonPressed = false; }
    void OnGasButtonDown();
    void OnGasButtonUp();
    void OnBrakeButtonDown();
    void OnBrakeButtonUp();

    void SetControlType(BikeControls type);
    /// Sets the type and keeps it whatever device is used, until UnpinControlType.
    void PinControlType(BikeControls type);
    /// The type follows the device used again (from the next use on).
    void UnpinControlType();
    static bool IsPinned() { return pinnedControls->has_value(); }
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
    /// What the bound axes ask for: the furthest-pushed steering axis each way, the pedal axes.
    struct Pad {
        float steer = 0;
        bool gas = false;
        bool brake = false;
    };
    static Pad ReadControllers();
    float TiltSteering() const;
    void ReadKeys(float dt);

    /// The player used a control of `type`'s source: unless pinned, that source takes over.
    void FollowDevice(BikeControls type);
    /// Keys, controllers and a deliberate tilt seen by this frame's input stage.
    void FollowFrameDevices(float dt);
    /// The type a press on an on-screen pedal selects.
    BikeControls PedalSource() const;
};

}  // namespace game
