#pragma once
// The names of everything the player can press, move or tilt, shared by the input system, its
// platform backends and the tests that feed it.

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

// clang-format off
/// Keyboard keys by their position on a US layout (so WASD stays WASD on any layout).
enum class Key : uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down,
    Space, Escape, Return, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

/// Mouse buttons; a single touch screen press also counts as Left.
enum class PointerButton : uint8_t { Left, Right, Middle, Count };

enum class TouchPhase : uint8_t {
    Began,       ///< the finger went down since the last frame
    Moved,       ///< held, and moved since the last frame
    Stationary,  ///< held, and did not move
    Ended,       ///< lifted since the last frame (reported for one frame)
};

/// One finger on the screen as seen by this frame.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  ///< pixels, origin bottom left, y up
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

/// Game controller axes, each -1 to 1 (sticks: right and up positive) or 0 to 1 (triggers).
enum class ControllerAxis : uint8_t {
    LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count
};

/// Game controller buttons by position (South is the bottom face button).
enum class ControllerButton : uint8_t {
    South, East, West, North,
    Back, Guide, Start,
    LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

/// The kinds of device the player handles, for telling which one they used last.
enum class InputDevice : uint8_t { Keyboard, Pointer, Touch, Controller, Count };

/// A controller's motion sensors; zero when it has none.
struct ControllerMotion {
    glm::vec3 acceleration{0.0f};  ///< m/s², gravity included
    glm::vec3 rotationRate{0.0f};  ///< rad/s about x, y, z
};

// clang-format on

}  // namespace engine
