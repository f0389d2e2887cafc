// SdlControllers
//   [1] buttons and axes from SDL's codes
//   [2] opening, mappings, closing
//   [3] plugging and pulling
//   [4] events
#include "engine/backends/sdl_gl/SdlControllers.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// ---- [1] codes ----

bool ToButton(Uint8 b, ControllerButton& out) {
    // Buttons outside this list leave `out` unwritten, so a caller may read it only after a true
    // result.
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = ControllerButton::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = ControllerButton::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = ControllerButton::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = ControllerButton::North;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = ControllerButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            out = ControllerButton::Guide;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = ControllerButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            out = ControllerButton::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            out = ControllerButton::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = ControllerButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = ControllerButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = ControllerButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = ControllerButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = ControllerButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = ControllerButton::DpadRight;
            return true;
        default:
            return false;
    }
}

// Sticks read right and up positive; SDL's y axes grow downwards. Triggers read 0 to 1.
bool ToAxis(Uint8 a, Sint16 raw, ControllerAxis& axis, float& value) {
    // The 16-bit range has one more step below zero than above, so each side gets its own divisor:
    // -32768 gives exactly -1 and 32767 exactly 1. A single divisor of 32767 would let the low end
    // slip just past -1.
    const float v = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            axis = ControllerAxis::LeftX;
            value = v;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            axis = ControllerAxis::LeftY;
            // A stick pushed fully up arrives as raw -32768, so v is -1 and the stored value 1.
            value = -v;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            axis = ControllerAxis::RightX;
            value = v;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            axis = ControllerAxis::RightY;
            value = -v;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            axis = ControllerAxis::LeftTrigger;
            value = v;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            axis = ControllerAxis::RightTrigger;
            value = v;
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---- [2] opening, mappings, closing ----

SdlControllers::SdlControllers() {
    // SDL's instance ids start at 0, so the zeros the array is initialised with would read as
    // slots owned by controller 0. -1 is never a real id and marks a free slot.
    slotOwner.fill(-1);
}
SdlControllers::~SdlControllers() {
    Close();
}

bool SdlControllers::Open(const std::vector<std::filesystem::path>& mappingFiles) {
    // Closing first makes a second Open start from empty slots and keeps SDL's counted subsystem
    // starts paired with their quits.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        Log::Warning("input", "SDL cannot start game controllers, playing without them: {}.",
                     SDL_GetError());
        return false;
    }
    open = true;
    mappingsAdded = 0;
    std::error_code ec;
    for (const std::filesystem::path& file : mappingFiles) {
        // The overload taking `ec` does not throw, so a path that is missing or cannot be examined
        // is just passed over.
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        const int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
        // SDL returns the number of newly added mappings, or -1 on failure. A bad file costs only
        // its own mappings: the loop goes on and Open still succeeds.
        if (added < 0) {
            Log::Warning("input", "The controller mappings in {} cannot be read: {}.",
                         file.string(), SDL_GetError());
            continue;
        }
        mappingsAdded += added;
        Log::Info("input", "{} controller mappings from {}.", added, file.string());
    }
    return true;
}

void SdlControllers::Close() {
    // Controllers are closed before the subsystem that owns them quits. Emptied pointers and the
    // `open` flag make a repeated call harmless, as happens when the destructor follows an
    // explicit Close.
    for (auto*& c : controllers) {
        if (c) SDL_GameControllerClose(c);
        c = nullptr;
    }
    slotOwner.fill(-1);
    if (open) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    open = false;
}

// ---- [3] plugging and pulling ----

int SdlControllers::SlotOf(int id) const {
    // Searching for -1 finds the lowest free slot, which is how Add picks one. With slots 0 and 1
    // taken and 0 then pulled out, the next controller gets 0 again.
    for (int i = 0; i < InputSystem::kMaxControllers; ++i)
        if (slotOwner[i] == id) return i;
    return -1;
}

std::string SdlControllers::NameOf(int slot) const {
    if (slot < 0 || slot >= InputSystem::kMaxControllers || !controllers[slot]) return {};
    const char* name = SDL_GameControllerName(controllers[slot]);
    // SDL may know no name and return null, from which a std::string must not be built.
    return name ? name : "a controller";
}

void SdlControllers::Add(int deviceIndex, InputSystem* input) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // A device index is only a position in SDL's current list and shifts as devices come and go.
    // The instance id stays with the controller while it is connected, and later events carry it,
    // so the slot remembers the id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A repeated announcement of a controller that already has a slot must not open it again or
    // take a second one.
    if (SlotOf(id) >= 0) return;
    const int slot = SlotOf(-1);
    if (slot < 0) {
        Log::Info("input", "A controller was plugged in but all {} slots are taken; it is ignored.",
                  InputSystem::kMaxControllers);
        return;
    }
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    // Nothing has been stored yet, so a failed open leaves the slot free.
    if (!c) return;
    controllers[slot] = c;
    slotOwner[slot] = id;
    // Clears the readings of whoever held the slot before; otherwise the first sensor event would
    // pass them on as this controller's.
    motion[slot] = ControllerMotion();
    // SDL leaves controller sensors off until asked, and sends no sensor events for them before
    // that.
    for (SDL_SensorType t : {SDL_SENSOR_ACCEL, SDL_SENSOR_GYRO})
        if (SDL_GameControllerHasSensor(c, t)) SDL_GameControllerSetSensorEnabled(c, t, SDL_TRUE);
    Log::Info("input", "Controller '{}' is connected as player {}.", NameOf(slot), slot + 1);
    if (input) input->SetControllerConnected(slot, true);
}

void SdlControllers::Remove(int id, InputSystem* input) {
    const int slot = SlotOf(id);
    // Controllers that never got a slot, such as one ignored because all were taken, end here.
    if (slot < 0) return;
    // The name has to be read before the close, since NameOf asks SDL through the still open
    // controller.
    Log::Info("input", "Controller '{}' of player {} was pulled out.", NameOf(slot), slot + 1);
    SDL_GameControllerClose(controllers[slot]);
    controllers[slot] = nullptr;
    slotOwner[slot] = -1;
    if (input) input->SetControllerConnected(slot, false);
}

// ---- [4] events ----

bool SdlControllers::Handle(const SDL_Event& e, InputSystem* input) {
    ControllerButton button;
    ControllerAxis axis;
    float value = 0;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In the added event `which` is a device index, while in the removed, axis, button and
            // sensor events it is an instance id. That is why Add and Remove take different
            // numbers.
            Add(e.cdevice.which, input);
            return true;
        case SDL_JOYDEVICEADDED:
            // a controller gets its own event too; a joystick without a mapping only this one
            if (!SDL_IsGameController(e.jdevice.which)) {
                const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
                Log::Info("input",
                          "The joystick '{}' has no controller mapping and is left alone; a line "
                          "for it in gamecontrollerdb.txt beside the settings makes it one.",
                          name ? name : "?");
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Remove(e.cdevice.which, input);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const int slot = SlotOf(e.caxis.which);
            // Without an input system, or for a controller without a slot, the event is dropped
            // yet still reported as handled, so the caller does not look at it further. ToAxis
            // runs last and fills `axis` and `value` only when it returns true.
            if (input && slot >= 0 && ToAxis(e.caxis.axis, e.caxis.value, axis, value))
                input->SetControllerAxis(slot, axis, value);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int slot = SlotOf(e.cbutton.which);
            if (input && slot >= 0 && ToButton(e.cbutton.button, button))
                input->SetControllerButton(slot, button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERSENSORUPDATE: {
            const int slot = SlotOf(e.csensor.which);
            if (!input || slot < 0) return true;
            const glm::vec3 v(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]);
            // Each event carries one sensor's reading. The slot keeps the latest of both, so a
            // gyro event sends the new rotation rate together with the last known acceleration.
            if (e.csensor.sensor == SDL_SENSOR_ACCEL) motion[slot].acceleration = v;
            if (e.csensor.sensor == SDL_SENSOR_GYRO) motion[slot].rotationRate = v;
            input->SetControllerMotion(slot, motion[slot]);
            return true;
        }
        default:
            return false;
    }
}

void SdlControllers::PumpEvents(InputSystem* input) {
    // Empties SDL's whole queue, and events that Handle turns down are lost. Where a window pumps
    // the same queue, calling this too would swallow its key and quit events.
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, input);
}

}  // namespace engine
