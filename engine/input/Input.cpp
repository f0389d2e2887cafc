/*
 * Answers static input queries by forwarding each one to the InputSystem of the current world. The
 * reads go through Sys, which looks the system up anew on each call and logs one warning when
 * there is none, so nothing here holds a pointer that could outlive a change of world. Without a
 * system a read falls back to a neutral value.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// Reading input in a world without an input system is survivable (everything reads released),
// but it is a set-up mistake worth one line, not one per read.
const InputSystem* Sys() {
    const InputSystem* s = Input::System();
    static bool warned = false;
    // The flag lasts for the whole process, so a second world without an InputSystem adds no
    // further line. Having no current world at all counts the same.
    if (!s && !warned) {
        warned = true;
        Log::Warning("input",
                     "input was read but the world has no InputSystem; add one with "
                     "World::AddSubsystem so that keys and pointer reach the game");
    }
    return s;
}

}  // namespace

InputSystem* Input::System() {
    World* world = World::CurrentOrNull();
    // Looking this up on every read is affordable because GetSubsystem remembers its answer until
    // the subsystems or the world change. Unlike Sys, this gives no warning, so it suits code that
    // only wants to know whether a system exists.
    return world ? world->GetSubsystem<InputSystem>() : nullptr;
}

bool Input::GetKey(Key key) {
    const InputSystem* s = Sys();
    return s && s->KeyHeld(key);
}
bool Input::GetKeyDown(Key key) {
    const InputSystem* s = Sys();
    return s && s->KeyDown(key);
}
bool Input::GetKeyUp(Key key) {
    const InputSystem* s = Sys();
    return s && s->KeyUp(key);
}

glm::vec2 Input::PointerPosition() {
    const InputSystem* s = Sys();
    // The fallback is also a real position, the bottom left corner of the window.
    return s ? s->PointerPosition() : glm::vec2(0.0f);
}
glm::vec2 Input::PointerDelta() {
    const InputSystem* s = Sys();
    return s ? s->PointerDelta() : glm::vec2(0.0f);
}
bool Input::GetPointerButton(PointerButton button) {
    const InputSystem* s = Sys();
    return s && s->PointerHeld(button);
}
bool Input::GetPointerButtonDown(PointerButton button) {
    const InputSystem* s = Sys();
    return s && s->PointerDown(button);
}
bool Input::GetPointerButtonUp(PointerButton button) {
    const InputSystem* s = Sys();
    return s && s->PointerUp(button);
}

int Input::TouchCount() {
    const InputSystem* s = Sys();
    return s ? s->TouchCount() : 0;
}
Touch Input::GetTouch(int index) {
    const InputSystem* s = Sys();
    // TouchCount falls back to 0, so a loop bounded by it never gets to this empty touch.
    return s ? s->GetTouch(index) : Touch{};
}

glm::vec3 Input::Acceleration() {
    const InputSystem* s = Sys();
    // The fallback is a device at rest: 1 g along negative z. A zero vector would mean free fall,
    // since gravity is included.
    return s ? s->Acceleration() : glm::vec3(0.0f, 0.0f, -1.0f);
}

bool Input::HasAccelerometer() {
    const InputSystem* s = Sys();
    // False here lets a caller tell the resting value of Acceleration from a measured one.
    return s && s->HasAccelerometer();
}

bool Input::DeviceUsed(InputDevice device) {
    const InputSystem* s = Sys();
    return s && s->DeviceUsed(device);
}

bool Input::IsControllerConnected(int slot) {
    const InputSystem* s = Sys();
    return s && s->ControllerConnected(slot);
}
bool Input::ControllerDisconnected() {
    const InputSystem* s = Sys();
    return s && s->ControllerDisconnected();
}
bool Input::FocusLost() {
    const InputSystem* s = Sys();
    return s && s->FocusLost();
}
float Input::GetControllerAxis(int slot, ControllerAxis axis) {
    const InputSystem* s = Sys();
    return s ? s->ControllerAxisValue(slot, axis) : 0.0f;
}
bool Input::GetControllerButton(int slot, ControllerButton button) {
    const InputSystem* s = Sys();
    return s && s->ControllerHeld(slot, button);
}
bool Input::GetControllerButtonDown(int slot, ControllerButton button) {
    const InputSystem* s = Sys();
    return s && s->ControllerDown(slot, button);
}
bool Input::GetControllerButtonUp(int slot, ControllerButton button) {
    const InputSystem* s = Sys();
    return s && s->ControllerUp(slot, button);
}
ControllerMotion Input::GetControllerMotion(int slot) {
    const InputSystem* s = Sys();
    return s ? s->GetControllerMotion(slot) : ControllerMotion{};
}

}  // namespace engine
