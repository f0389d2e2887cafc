// SdlWindow
//   [1] keys and controller buttons from SDL's codes
//   [2] opening and closing
//   [3] events into the input system
#include "engine/backends/sdl_gl/SdlWindow.h"

#include <SDL.h>

#include <array>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// ---- [1] codes ----

bool ToKey(SDL_Scancode sc, Key& key) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        key = static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
        return true;
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
        key = static_cast<Key>(static_cast<int>(Key::Digit1) + (sc - SDL_SCANCODE_1));
        return true;
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        key = static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
        return true;
    }
    switch (sc) {
        case SDL_SCANCODE_0:
            key = Key::Digit0;
            return true;
        case SDL_SCANCODE_LEFT:
            key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::Right;
            return true;
        case SDL_SCANCODE_UP:
            key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::Down;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        case SDL_SCANCODE_ESCAPE:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_RETURN:
            key = Key::Return;
            return true;
        case SDL_SCANCODE_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDL_SCANCODE_TAB:
            key = Key::Tab;
            return true;
        case SDL_SCANCODE_LSHIFT:
            key = Key::LeftShift;
            return true;
        case SDL_SCANCODE_RSHIFT:
            key = Key::RightShift;
            return true;
        case SDL_SCANCODE_LCTRL:
            key = Key::LeftControl;
            return true;
        case SDL_SCANCODE_RCTRL:
            key = Key::RightControl;
            return true;
        case SDL_SCANCODE_LALT:
            key = Key::LeftAlt;
            return true;
        case SDL_SCANCODE_RALT:
            key = Key::RightAlt;
            return true;
        default:
            return false;
    }
}

bool ToButton(Uint8 b, ControllerButton& out) {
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
    const float v = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            axis = ControllerAxis::LeftX;
            value = v;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            axis = ControllerAxis::LeftY;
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

// SDL's accelerometer reads in m/s² along the device's own axes (as held in portrait), pointing
// away from the earth; the input system wants g along the screen's axes as the game is held,
// pointing towards it (lying flat reads (0, 0, -1), tilting to the right grows x).
glm::vec3 ToScreenAcceleration(const float* v, SDL_DisplayOrientation orientation) {
    glm::vec2 screen(v[0], v[1]);  // portrait, or nothing known
    switch (orientation) {
        case SDL_ORIENTATION_LANDSCAPE:
            screen = {-v[1], v[0]};
            break;  // the right side up
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
            screen = {v[1], -v[0]};
            break;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED:
            screen = {-v[0], -v[1]};
            break;
        default:
            break;
    }
    return -glm::vec3(screen, v[2]) / SDL_STANDARD_GRAVITY;
}

}  // namespace

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool quit = false;
    bool fullscreen = false;
    bool videoInitialised = false;
    bool noDisplay = false;  // the last Open found no display to open a window on
    // Controller slots of the input system, by SDL's joystick instance id (-1: free).
    std::array<SDL_JoystickID, InputSystem::kMaxControllers> slotOwner{};
    std::array<SDL_GameController*, InputSystem::kMaxControllers> controllers{};
    std::array<ControllerMotion, InputSystem::kMaxControllers> motion{};
    SDL_Sensor* accelerometer = nullptr;  // the device's own, when it has one (a phone)

    Impl() { slotOwner.fill(-1); }
    int SlotOf(SDL_JoystickID id) const {
        for (int i = 0; i < InputSystem::kMaxControllers; ++i)
            if (slotOwner[i] == id) return i;
        return -1;
    }
    void AddController(int deviceIndex, InputSystem* input);
    void RemoveController(SDL_JoystickID id, InputSystem* input);
    void OpenAccelerometer();
    void Handle(const SDL_Event& e, InputSystem* input);
    glm::vec2 WindowToInput(float x, float y) const;
};

// ---- [2] opening and closing ----

SdlWindow::SdlWindow() : impl(std::make_unique<Impl>()) {}
SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::DisplayAvailable(std::string& why) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && std::string(driver) == "offscreen";
    if (!offscreen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        why = "no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    return true;
}

// Without a driver asked for by name, SDL tries every one it has and, when the display the
// environment names does not answer, settles on its offscreen driver: a game nobody can see that
// never ends. So only the window systems the environment names are tried.
bool SdlWindow::StartVideo(std::string& error) {
    impl->noDisplay = false;
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        const char* x11 = SDL_getenv("DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? (x11 ? "wayland,x11" : "wayland") : "x11");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
        impl->noDisplay = true;
        error = "no display could be opened (";
        if (x11) error += std::string("DISPLAY=") + x11;
        if (x11 && wayland) error += ", ";
        if (wayland) error += std::string("WAYLAND_DISPLAY=") + wayland;
        error += std::string(": ") + SDL_GetError() + ")";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    error = std::string("SDL cannot start its video: ") + SDL_GetError();
    return false;
}

bool SdlWindow::NoDisplay() const {
    return impl->noDisplay;
}

bool SdlWindow::Open(const Settings& s, std::string& error) {
    Close();
    if (!StartVideo(error)) return false;
    impl->videoInitialised = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        Log::Warning("input", "SDL cannot start game controllers, playing without them: {}.",
                     SDL_GetError());
    else
        impl->OpenAccelerometer();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    s.width, s.height, flags);
    if (!impl->window) {
        error = std::string("SDL cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("SDL cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    impl->fullscreen = s.fullscreen;
    SetVsync(s.vsync);
    impl->quit = false;
    return true;
}

bool SdlWindow::IsOpen() const {
    return impl->window != nullptr;
}

void SdlWindow::Close() {
    for (auto*& c : impl->controllers) {
        if (c) SDL_GameControllerClose(c);
        c = nullptr;
    }
    impl->slotOwner.fill(-1);
    if (impl->accelerometer) SDL_SensorClose(impl->accelerometer);
    impl->accelerometer = nullptr;
    if (impl->context) SDL_GL_DeleteContext(impl->context);
    if (impl->window) SDL_DestroyWindow(impl->window);
    impl->context = nullptr;
    impl->window = nullptr;
    if (impl->videoInitialised) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        impl->videoInitialised = false;
    }
}

void SdlWindow::SetFullscreen(bool on) {
    if (!impl->window) return;
    if (SDL_SetWindowFullscreen(impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("render", "The window cannot switch fullscreen {}: {}.", on ? "on" : "off",
                     SDL_GetError());
        return;
    }
    impl->fullscreen = on;
}

bool SdlWindow::Fullscreen() const {
    return impl->fullscreen;
}

bool SdlWindow::SetVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
    Log::Info("render", "The display refused to turn vsync {}: {}.", on ? "on" : "off",
              SDL_GetError());
    return false;
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (impl->window) SDL_GL_GetDrawableSize(impl->window, &width, &height);
}

void SdlWindow::Swap() {
    if (impl->window) SDL_GL_SwapWindow(impl->window);
}

bool SdlWindow::QuitRequested() const {
    return impl->quit;
}

// ---- [3] events ----

glm::vec2 SdlWindow::Impl::WindowToInput(float x, float y) const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const float sx = ww > 0 ? float(w) / float(ww) : 1.0f,
                sy = wh > 0 ? float(h) / float(wh) : 1.0f;
    return {x * sx, float(h) - y * sy};
}

void SdlWindow::Impl::AddController(int deviceIndex, InputSystem* input) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (SlotOf(id) >= 0) return;
    const int slot = SlotOf(-1);
    if (slot < 0) {
        Log::Info("input", "A controller was plugged in but all {} slots are taken; it is ignored.",
                  InputSystem::kMaxControllers);
        return;
    }
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    controllers[slot] = c;
    slotOwner[slot] = id;
    motion[slot] = ControllerMotion();
    for (SDL_SensorType t : {SDL_SENSOR_ACCEL, SDL_SENSOR_GYRO})
        if (SDL_GameControllerHasSensor(c, t)) SDL_GameControllerSetSensorEnabled(c, t, SDL_TRUE);
    Log::Info("input", "Controller '{}' is connected as player {}.", SDL_GameControllerName(c),
              slot + 1);
    if (input) input->SetControllerConnected(slot, true);
}

void SdlWindow::Impl::OpenAccelerometer() {
    for (int i = 0; i < SDL_NumSensors() && !accelerometer; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer = SDL_SensorOpen(i);
    if (accelerometer)
        Log::Info("input", "Tilting the device steers: its accelerometer '{}' is open.",
                  SDL_SensorGetName(accelerometer));
}

void SdlWindow::Impl::RemoveController(SDL_JoystickID id, InputSystem* input) {
    const int slot = SlotOf(id);
    if (slot < 0) return;
    SDL_GameControllerClose(controllers[slot]);
    controllers[slot] = nullptr;
    slotOwner[slot] = -1;
    if (input) input->SetControllerConnected(slot, false);
}

void SdlWindow::Impl::Handle(const SDL_Event& e, InputSystem* input) {
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            return;
        case SDL_CONTROLLERDEVICEADDED:
            AddController(e.cdevice.which, input);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            RemoveController(e.cdevice.which, input);
            return;
        default:
            break;
    }
    if (!input) return;
    Key key;
    ControllerButton button;
    ControllerAxis axis;
    float value = 0;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input->SetFocused(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input->SetFocused(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat && ToKey(e.key.keysym.scancode, key))
                input->SetKey(key, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input->SetPointerPosition(WindowToInput(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the touch events carry these
            const PointerButton b = e.button.button == SDL_BUTTON_RIGHT    ? PointerButton::Right
                                    : e.button.button == SDL_BUTTON_MIDDLE ? PointerButton::Middle
                                                                           : PointerButton::Left;
            input->SetPointerPosition(WindowToInput(float(e.button.x), float(e.button.y)));
            input->SetPointerButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            const glm::vec2 p(e.tfinger.x * float(w), (1.0f - e.tfinger.y) * float(h));
            const int finger = static_cast<int>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) input->BeginTouch(finger, p);
            if (e.type == SDL_FINGERMOTION) input->MoveTouch(finger, p);
            if (e.type == SDL_FINGERUP) input->EndTouch(finger);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int slot = SlotOf(e.caxis.which);
            if (slot >= 0 && ToAxis(e.caxis.axis, e.caxis.value, axis, value))
                input->SetControllerAxis(slot, axis, value);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int slot = SlotOf(e.cbutton.which);
            if (slot >= 0 && ToButton(e.cbutton.button, button))
                input->SetControllerButton(slot, button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_SENSORUPDATE:
            if (accelerometer && e.sensor.which == SDL_SensorGetInstanceID(accelerometer))
                input->SetAcceleration(
                    ToScreenAcceleration(e.sensor.data, SDL_GetDisplayOrientation(0)));
            break;
        case SDL_CONTROLLERSENSORUPDATE: {
            const int slot = SlotOf(e.csensor.which);
            if (slot < 0) break;
            const glm::vec3 v(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]);
            if (e.csensor.sensor == SDL_SENSOR_ACCEL) motion[slot].acceleration = v;
            if (e.csensor.sensor == SDL_SENSOR_GYRO) motion[slot].rotationRate = v;
            input->SetControllerMotion(slot, motion[slot]);
            break;
        }
        default:
            break;
    }
}

bool SdlWindow::PumpEvents(InputSystem* input) {
    if (input) input->SetAccelerometerPresent(impl->accelerometer != nullptr);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11)
            SetFullscreen(!impl->fullscreen);
        impl->Handle(e, input);
    }
    return !impl->quit;
}

}  // namespace engine
