/*
 * Setters record raw state, OnInput latches it once per frame, and the const readers answer mostly
 * from the latched copy. Buttons store edges beside the raw level, while fingers sit in a fixed
 * pool of slots that are freed only after their end has been reported. Entering a pause, by losing
 * focus or by switching the option on while unfocused, lets go of keys, buttons, fingers and axes
 * in the raw state, so the next latch reports the releases in the ordinary way.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

template <typename E>
constexpr size_t Index(E e) {
    return static_cast<size_t>(e);
}

// Rejects Count and anything cast from beyond it, which keeps the array accesses that follow in
// bounds.
template <typename E>
bool InRange(E e) {
    return Index(e) < Index(E::Count);
}

}  // namespace

// ---------------------------------------------------------------- button sets

template <size_t N>
void InputSystem::Buttons<N>::Set(size_t i, bool value) {
    // Only a change of level leaves an edge, so key repeat does not count as a new press.
    if (raw[i] == value) return;
    raw[i] = value;
    (value ? pressed : released)[i] = true;
}

// A tap between two latches leaves both edges set, so that frame reads down = true, up = true and
// held = false.
template <size_t N>
void InputSystem::Buttons<N>::Latch() {
    for (size_t i = 0; i < N; ++i) {
        down[i] = pressed[i];
        up[i] = released[i];
        held[i] = raw[i];
        // Clearing the edges makes each last one frame; raw stays, so a key kept down goes on
        // reading as held.
        pressed[i] = released[i] = false;
    }
}

template <size_t N>
void InputSystem::Buttons<N>::ReleaseAll() {
    // Going through Set marks a release only for entries that were down.
    for (size_t i = 0; i < N; ++i) Set(i, false);
}

// ---------------------------------------------------------------- feeding

void InputSystem::SetKey(Key key, bool down) {
    // Releases are dropped during a pause too, which loses nothing because entering the pause
    // already released every key.
    if (!InRange(key) || Paused()) return;
    keys.Set(Index(key), down);
}

void InputSystem::SetPointerPosition(glm::vec2 position) {
    // Taken even while paused, so position and delta go on following the pointer.
    rawPointerPosition = position;
}

void InputSystem::SetPointerButton(PointerButton button, bool down) {
    if (!InRange(button) || Paused()) return;
    pointerButtons.Set(Index(button), down);
}

// A lifted finger no longer matches, so an id reused before the next latch gets a slot of its own
// and the old touch can still report its end.
InputSystem::Finger* InputSystem::FindFinger(int fingerId) {
    for (Finger& f : fingers)
        if (f.inUse && !f.lifted && f.fingerId == fingerId) return &f;
    return nullptr;
}

void InputSystem::BeginTouch(int fingerId, glm::vec2 position) {
    if (Paused()) return;
    // A second begin for a finger already down acts as a move, so it never fills two slots.
    if (Finger* held = FindFinger(fingerId)) {
        held->position = position;
        return;
    }
    for (Finger& f : fingers) {
        // A lifted finger holds its slot until its end is latched. If no slot is free the new
        // finger is dropped, and its later moves and lift find nothing.
        if (f.inUse) continue;
        f = Finger{fingerId, true, false, true, position, position};
        return;
    }
}

void InputSystem::MoveTouch(int fingerId, glm::vec2 position) {
    if (Finger* f = FindFinger(fingerId)) f->position = position;
}

void InputSystem::EndTouch(int fingerId) {
    if (Finger* f = FindFinger(fingerId)) f->lifted = true;
}

void InputSystem::SetAcceleration(glm::vec3 value) {
    rawAcceleration = value;
}

bool InputSystem::ValidSlot(int slot, const char* what) const {
    if (slot >= 0 && slot < kMaxControllers) return true;
    Log::Warning("input", "{} names controller slot {}, but slots run from 0 to {}", what, slot,
                 kMaxControllers - 1);
    return false;
}

void InputSystem::SetControllerConnected(int slot, bool connected) {
    if (!ValidSlot(slot, "SetControllerConnected")) return;
    Controller& c = controllers[slot];
    // Kept in its own flag so that an unplug and replug between two latches is still reported.
    if (c.connected && !connected) rawControllerDisconnected = true;
    if (!connected) {
        c.buttons.ReleaseAll();
        c.rawAxes.fill(0.0f);
        c.rawMotion = {};
    }
    // Not latched: axes and held buttons of an unplugged slot read as zero or false at once,
    // before the next OnInput.
    c.connected = connected;
}

void InputSystem::SetControllerAxis(int slot, ControllerAxis axis, float value) {
    if (!ValidSlot(slot, "SetControllerAxis") || !InRange(axis) || Paused()) return;
    const bool trigger =
        axis == ControllerAxis::LeftTrigger || axis == ControllerAxis::RightTrigger;
    // A trigger cannot go below its rest: -0.2 becomes 0 for a trigger but stays -0.2 for a stick.
    controllers[slot].rawAxes[Index(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void InputSystem::SetControllerButton(int slot, ControllerButton button, bool down) {
    if (!ValidSlot(slot, "SetControllerButton") || !InRange(button) || Paused()) return;
    controllers[slot].buttons.Set(Index(button), down);
}

void InputSystem::SetControllerMotion(int slot, const ControllerMotion& motion) {
    if (!ValidSlot(slot, "SetControllerMotion")) return;
    controllers[slot].rawMotion = motion;
}

void InputSystem::SetFocused(bool value) {
    // Recorded whether or not pausing is on, and only on the change, so repeated reports of an
    // unfocused window count once.
    if (focused && !value) rawFocusLost = true;
    focused = value;
    if (Paused()) ReleaseEverything();
}

void InputSystem::SetPauseWhenUnfocused(bool pause) {
    pauseWhenUnfocused = pause;
    if (Paused()) ReleaseEverything();
}

// Pointer position, acceleration and controller motion are left as they are.
void InputSystem::ReleaseEverything() {
    keys.ReleaseAll();
    pointerButtons.ReleaseAll();
    for (Finger& f : fingers)
        if (f.inUse) f.lifted = true;
    for (Controller& c : controllers) {
        c.buttons.ReleaseAll();
        c.rawAxes.fill(0.0f);
    }
}

// Focus, the pause option and the accelerometer flag survive. Controllers return to disconnected
// without reporting a disconnect.
void InputSystem::Clear() {
    keys = {};
    pointerButtons = {};
    rawPointerPosition = pointerPosition = pointerDelta = glm::vec2(0.0f);
    fingers = {};
    touches = {};
    touchCount = 0;
    rawAcceleration = acceleration = glm::vec3(0.0f, 0.0f, -1.0f);
    controllers = {};
    devicesUsed = {};
    rawControllerDisconnected = controllerDisconnected = false;
    rawFocusLost = focusLost = false;
}

// ---------------------------------------------------------------- latching

void InputSystem::OnInput(World& /*world*/) {
    keys.Latch();
    pointerButtons.Latch();
    // Must precede the next line, which overwrites the old position: going from (10, 5) to (13, 5)
    // gives (3, 0).
    pointerDelta = rawPointerPosition - pointerPosition;
    pointerPosition = rawPointerPosition;
    LatchTouches();
    acceleration = rawAcceleration;
    // Has to follow the latches above, since it reads this frame's down flags, pointer delta and
    // touches.
    LatchDevicesUsed(LatchControllers());
    controllerDisconnected = rawControllerDisconnected;
    rawControllerDisconnected = false;
    focusLost = rawFocusLost;
    rawFocusLost = false;
}

bool InputSystem::LatchControllers() {
    bool used = false;
    for (Controller& c : controllers) {
        c.buttons.Latch();
        // An axis counts only when it leaves its rest zone: 0.1 to 0.6 is use, staying at 0.6 is
        // not. axes still holds the previous frame here, so it is overwritten only afterwards.
        for (size_t a = 0; a < c.axes.size(); ++a)
            used |= std::abs(c.rawAxes[a]) > kAxisRest && std::abs(c.axes[a]) <= kAxisRest;
        for (bool down : c.buttons.down) used |= down;
        c.axes = c.rawAxes;
        c.motion = c.rawMotion;
    }
    return used;
}

void InputSystem::LatchDevicesUsed(bool controllerUsed) {
    auto any = [](const auto& flags) {
        return std::any_of(flags.begin(), flags.end(), [](bool f) { return f; });
    };
    bool touchBegan = false;
    for (int i = 0; i < touchCount; ++i) touchBegan |= touches[i].phase == TouchPhase::Began;
    devicesUsed[Index(InputDevice::Keyboard)] = any(keys.down);
    devicesUsed[Index(InputDevice::Pointer)] =
        pointerDelta != glm::vec2(0.0f) || any(pointerButtons.down);
    devicesUsed[Index(InputDevice::Touch)] = touchBegan;
    devicesUsed[Index(InputDevice::Controller)] = controllerUsed;
}

// Each latch moves a finger on by one stage at most: a tap that began and lifted since the last
// latch reports Began now, keeps its slot, and reports Ended next frame.
void InputSystem::LatchTouches() {
    touchCount = 0;
    for (Finger& f : fingers) {
        if (!f.inUse) continue;
        Touch& t = touches[touchCount++];
        t.fingerId = f.fingerId;
        // Moves fed before the first latch only shift the starting point: down at (5, 5), then
        // moved to (8, 5), begins at (8, 5) with zero delta.
        t.deltaPosition = f.began ? glm::vec2(0.0f) : f.position - f.latchedPosition;
        t.position = f.position;
        if (f.began)
            t.phase = TouchPhase::Began;  // a tap shorter than a frame still begins first
        else if (f.lifted)
            t.phase = TouchPhase::Ended;
        else
            t.phase =
                t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        f.latchedPosition = f.position;
        if (f.began)
            f.began = false;
        else if (f.lifted)
            f.inUse = false;
    }
}

// ---------------------------------------------------------------- reading

bool InputSystem::KeyHeld(Key key) const {
    return InRange(key) && keys.held[Index(key)];
}
bool InputSystem::KeyDown(Key key) const {
    return InRange(key) && keys.down[Index(key)];
}
bool InputSystem::KeyUp(Key key) const {
    return InRange(key) && keys.up[Index(key)];
}

bool InputSystem::PointerHeld(PointerButton b) const {
    return InRange(b) && pointerButtons.held[Index(b)];
}
bool InputSystem::PointerDown(PointerButton b) const {
    return InRange(b) && pointerButtons.down[Index(b)];
}
bool InputSystem::PointerUp(PointerButton b) const {
    return InRange(b) && pointerButtons.up[Index(b)];
}

bool InputSystem::DeviceUsed(InputDevice device) const {
    return InRange(device) && devicesUsed[Index(device)];
}

// Touches are packed in slot order each frame, so an index can mean another finger once an earlier
// one ends; follow a finger by its fingerId.
Touch InputSystem::GetTouch(int index) const {
    if (index >= 0 && index < touchCount) return touches[index];
    Log::Warning("input",
                 "GetTouch({}) asks for a touch that does not exist; this frame has {} "
                 "touches, so check TouchCount first",
                 index, touchCount);
    return {};
}

bool InputSystem::ControllerConnected(int slot) const {
    // A bad slot simply reads as not connected, without the warning that the setters log.
    return slot >= 0 && slot < kMaxControllers && controllers[slot].connected;
}

float InputSystem::ControllerAxisValue(int slot, ControllerAxis axis) const {
    if (!ControllerConnected(slot) || !InRange(axis)) return 0.0f;
    return controllers[slot].axes[Index(axis)];
}

bool InputSystem::ControllerHeld(int slot, ControllerButton b) const {
    return ControllerConnected(slot) && InRange(b) && controllers[slot].buttons.held[Index(b)];
}
bool InputSystem::ControllerDown(int slot, ControllerButton b) const {
    return ControllerConnected(slot) && InRange(b) && controllers[slot].buttons.down[Index(b)];
}
bool InputSystem::ControllerUp(int slot, ControllerButton b) const {
    // a controller unplugged while a button was held still reports that release once
    return slot >= 0 && slot < kMaxControllers && InRange(b) &&
           controllers[slot].buttons.up[Index(b)];
}

ControllerMotion InputSystem::GetControllerMotion(int slot) const {
    return ControllerConnected(slot) ? controllers[slot].motion : ControllerMotion{};
}

}  // namespace engine
