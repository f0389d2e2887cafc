#pragma once
// The input state of the world. Platform backends and tests feed it raw states at any time
// (SetKey, SetPointerPosition, BeginTouch, SetAcceleration, ...); once per frame, in the input
// stage (see World.h), it latches them and works out what went down and up since the last frame.
// Game code reads the latched state through the Input facade, so a frame sees one consistent
// picture however many device events arrived in between.

#include <array>
#include <cstddef>

#include "engine/core/Subsystem.h"
#include "engine/input/InputCodes.h"

namespace engine {

class InputSystem : public Subsystem {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMaxControllers = 4;
    /// A stick or trigger within this of its rest position (either way) is left alone.
    static constexpr float kAxisRest = 0.25f;

    // ---- Feeding (backends and tests; any time, also between frames) ----

    /// A key went down (true) or up (false). Repeats of the same state are ignored.
    void SetKey(Key key, bool down);
    /// Pointer position in window pixels, origin bottom left, y up.
    void SetPointerPosition(glm::vec2 position);
    void SetPointerButton(PointerButton button, bool down);
    /// A finger went down, moved or lifted. At most kMaxTouches fingers are tracked at once;
    /// further fingers are ignored.
    void BeginTouch(int fingerId, glm::vec2 position);
    void MoveTouch(int fingerId, glm::vec2 position);
    void EndTouch(int fingerId);
    /// Device acceleration in g (1 g = 9.81 m/s²), gravity included: a phone lying flat reads
    /// (0, 0, -1); x grows when it is tilted to the right.
    void SetAcceleration(glm::vec3 acceleration);
    /// Whether the device has an accelerometer feeding SetAcceleration (a phone does; a desktop
    /// does not, and its acceleration stays at rest). Off until a backend says so.
    void SetAccelerometerPresent(bool present) { accelerometerPresent = present; }
    /// Controllers by slot 0 to kMaxControllers - 1; a disconnected slot reads as all zero.
    void SetControllerConnected(int slot, bool connected);
    void SetControllerAxis(int slot, ControllerAxis axis, float value);
    void SetControllerButton(int slot, ControllerButton button, bool down);
    void SetControllerMotion(int slot, const ControllerMotion& motion);

    /// The window gained or lost the keyboard focus.
    void SetFocused(bool focused);
    /// While set (the default) and the window is unfocused, everything reads as released: held
    /// keys and buttons report their release once, and no new presses are taken until the focus
    /// comes back, so a key let go in another window never sticks.
    void SetPauseWhenUnfocused(bool pause);
    bool Paused() const { return pauseWhenUnfocused && !focused; }

    // ---- Reading (the state latched by the last input stage) ----

    bool KeyHeld(Key key) const;
    bool KeyDown(Key key) const;
    bool KeyUp(Key key) const;
    glm::vec2 PointerPosition() const { return pointerPosition; }
    /// Pointer movement since the last frame, in pixels.
    glm::vec2 PointerDelta() const { return pointerDelta; }
    bool PointerHeld(PointerButton button) const;
    bool PointerDown(PointerButton button) const;
    bool PointerUp(PointerButton button) const;
    int TouchCount() const { return touchCount; }
    /// The touch at 0 to TouchCount() - 1; a default touch (and a log line) outside that range.
    Touch GetTouch(int index) const;
    glm::vec3 Acceleration() const { return acceleration; }
    bool HasAccelerometer() const { return accelerometerPresent; }
    /// Whether the player used the device since the last frame: a key went down; the pointer
    /// moved or one of its buttons went down; a finger went down; a controller button went down
    /// or a stick or trigger left its rest. Holding still is not use, so a device left alone
    /// never claims the player back from the one they picked up.
    bool DeviceUsed(InputDevice device) const;
    bool ControllerConnected(int slot) const;
    /// Whether a connected controller was pulled out since the last frame.
    bool ControllerDisconnected() const { return controllerDisconnected; }
    /// Whether the window lost the focus since the last frame (a game pauses on it).
    bool FocusLost() const { return focusLost; }
    float ControllerAxisValue(int slot, ControllerAxis axis) const;
    bool ControllerHeld(int slot, ControllerButton button) const;
    bool ControllerDown(int slot, ControllerButton button) const;
    bool ControllerUp(int slot, ControllerButton button) const;
    ControllerMotion GetControllerMotion(int slot) const;

    /// Forgets every raw and latched state (a new run, a test); what the device has stays.
    void Clear();

    void OnInput(World& world) override;

private:
    // Buttons of one device: the raw state as fed, the presses and releases seen since the last
    // latch (so a tap shorter than a frame still shows), and the latched frame state.
    template <size_t N>
    struct Buttons {
        std::array<bool, N> raw{}, pressed{}, released{};
        std::array<bool, N> held{}, down{}, up{};
        void Set(size_t i, bool value);
        void Latch();
        void ReleaseAll();
    };
    struct Finger {
        int fingerId = 0;
        bool inUse = false;   // tracked, raw
        bool lifted = false;  // raw: lifted since the last latch
        bool began = false;   // raw: went down since the last latch
        glm::vec2 position{0.0f};
        glm::vec2 latchedPosition{0.0f};
    };
    struct Controller {
        bool connected = false;
        std::array<float, static_cast<size_t>(ControllerAxis::Count)> rawAxes{}, axes{};
        Buttons<static_cast<size_t>(ControllerButton::Count)> buttons;
        ControllerMotion rawMotion, motion;
    };

    bool ValidSlot(int slot, const char* what) const;
    Finger* FindFinger(int fingerId);
    void LatchTouches();
    /// True when a controller was used since the last latch.
    bool LatchControllers();
    void LatchDevicesUsed(bool controllerUsed);
    void ReleaseEverything();

    Buttons<static_cast<size_t>(Key::Count)> keys;
    Buttons<static_cast<size_t>(PointerButton::Count)> pointerButtons;
    glm::vec2 rawPointerPosition{0.0f}, pointerPosition{0.0f}, pointerDelta{0.0f};
    std::array<Finger, kMaxTouches> fingers{};
    std::array<Touch, kMaxTouches> touches{};
    int touchCount = 0;
    glm::vec3 rawAcceleration{0.0f, 0.0f, -1.0f}, acceleration{0.0f, 0.0f, -1.0f};
    std::array<Controller, kMaxControllers> controllers{};
    std::array<bool, static_cast<size_t>(InputDevice::Count)> devicesUsed{};
    bool accelerometerPresent = false;
    bool rawControllerDisconnected = false, controllerDisconnected = false;
    bool focused = true;
    bool rawFocusLost = false, focusLost = false;
    bool pauseWhenUnfocused = true;
};

}  // namespace engine
