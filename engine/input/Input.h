#pragma once
// What the player is pressing, pointing at and tilting, as latched at the input stage of this
// frame. A static facade over the current world's InputSystem; without one every read is
// released / zero (and one log line says so).
//
//   if (Input::GetKey(Key::Left) || Input::GetKey(Key::A)) steer -= rate * dt;
//   if (Input::GetKeyDown(Key::Escape)) OpenPause();

#include "engine/input/InputCodes.h"

namespace engine {

class InputSystem;

class Input {
public:
    /// Held this frame.
    static bool GetKey(Key key);
    /// Went down since the last frame.
    static bool GetKeyDown(Key key);
    /// Went up since the last frame.
    static bool GetKeyUp(Key key);

    /// Window pixels, origin bottom left, y up.
    static glm::vec2 PointerPosition();
    static glm::vec2 PointerDelta();
    static bool GetPointerButton(PointerButton button);
    static bool GetPointerButtonDown(PointerButton button);
    static bool GetPointerButtonUp(PointerButton button);

    static int TouchCount();
    static Touch GetTouch(int index);

    /// Device acceleration in g, gravity included (see InputSystem::SetAcceleration).
    static glm::vec3 Acceleration();
    /// Whether the device has an accelerometer at all; without one Acceleration() stays at rest.
    static bool HasAccelerometer();

    /// Whether the player used the device since the last frame (see InputSystem::DeviceUsed).
    static bool DeviceUsed(InputDevice device);

    static bool IsControllerConnected(int slot);
    /// A connected controller was pulled out since the last frame.
    static bool ControllerDisconnected();
    /// The window lost the keyboard focus since the last frame.
    static bool FocusLost();
    static float GetControllerAxis(int slot, ControllerAxis axis);
    static bool GetControllerButton(int slot, ControllerButton button);
    static bool GetControllerButtonDown(int slot, ControllerButton button);
    static bool GetControllerButtonUp(int slot, ControllerButton button);
    static ControllerMotion GetControllerMotion(int slot);

    /// The current world's input system, or nullptr.
    static InputSystem* System();
};

}  // namespace engine
