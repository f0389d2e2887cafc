// SdlWindow
//   [1] keys from SDL's codes
//   [2] opening and closing
//   [3] events into the input system
#include "engine/backends/sdl_gl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/backends/sdl_gl/SdlControllers.h"
#include "engine/backends/sdl_gl/X11Desktop.h"
#include "engine/core/ApplicationFocus.h"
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
        case SDL_SCANCODE_0: key = Key::Digit0; return true;
        case SDL_SCANCODE_LEFT: key = Key::Left; return true;
        case SDL_SCANCODE_RIGHT: key = Key::Right; return true;
        case SDL_SCANCODE_UP: key = Key::Up; return true;
        case SDL_SCANCODE_DOWN: key = Key::Down; return true;
        case SDL_SCANCODE_SPACE: key = Key::Space; return true;
        case SDL_SCANCODE_ESCAPE: key = Key::Escape; return true;
        case SDL_SCANCODE_RETURN: key = Key::Return; return true;
        case SDL_SCANCODE_BACKSPACE: key = Key::Backspace; return true;
        case SDL_SCANCODE_TAB: key = Key::Tab; return true;
        case SDL_SCANCODE_LSHIFT: key = Key::LeftShift; return true;
        case SDL_SCANCODE_RSHIFT: key = Key::RightShift; return true;
        case SDL_SCANCODE_LCTRL: key = Key::LeftControl; return true;
        case SDL_SCANCODE_RCTRL: key = Key::RightControl; return true;
        case SDL_SCANCODE_LALT: key = Key::LeftAlt; return true;
        case SDL_SCANCODE_RALT: key = Key::RightAlt; return true;
        default: return false;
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

// Whether a window at `g` would show at least partly on one of the displays: a display unplugged
// since the place was stored would leave it out of sight.
bool OnSomeDisplay(const SdlWindow::Geometry& g) {
    const SDL_Rect rect{g.x, g.y, g.width, g.height};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_HasIntersection(&rect, &bounds))
            return true;
    }
    return false;
}

}  // namespace

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool quit = false;
    bool fullscreen = false;
    bool borderlessFullscreen = false;  // fullscreen done by the window itself (no manager)
    bool noDisplay = false;  // the last Open found no display to open a window on
    bool videoInitialised = false;
    Geometry windowed;  // kept while fullscreen
    SdlControllers controllers;
    SDL_Sensor* accelerometer = nullptr;  // the device's own, when it has one (a phone)

    void OpenAccelerometer();
    bool EnterFullscreen();
    void LeaveFullscreen();
    Geometry Current() const;
    void Handle(const SDL_Event& e, InputSystem* input);
    glm::vec2 WindowToInput(float x, float y) const;
};

// ---- [2] opening and closing ----

SdlWindow::SdlWindow() : impl(std::make_unique<Impl>()) {}
SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::DisplayAvailable(std::string& why) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && std::string(driver) == "offscreen";
    if (!offscreen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        why = "no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    return true;
}

// The X input method that SDL opens with its video reads the locale's whole compose table (half
// a megabyte of text for a UTF-8 locale) at every start. The game takes no typed text, only keys,
// so an empty table serves; a player's own XCOMPOSEFILE is left as it is. The variable is gone
// again once the video runs, so a browser the game opens keeps the player's table.
bool SdlWindow::StartVideo(std::string& error) {
    const bool emptyCompose =
        !SDL_getenv("XCOMPOSEFILE") && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
    const bool started = StartVideoDriver(error);
    if (emptyCompose) unsetenv("XCOMPOSEFILE");
    return started;
}

// Without a driver asked for by name, SDL tries every one it has and, when the display the
// environment names does not answer, settles on its offscreen driver: a game nobody can see that
// never ends. So only the window systems the environment names are tried.
bool SdlWindow::StartVideoDriver(std::string& error) {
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
    if (s.videoStarted) s.videoStarted();
    if (impl->controllers.Open(s.controllerMappings)) impl->OpenAccelerometer();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (s.x && s.y && OnSomeDisplay({*s.x, *s.y, s.width, s.height})) {
        x = *s.x;
        y = *s.y;
    }
    impl->window = SDL_CreateWindow(s.title.c_str(), x, y, s.width, s.height, flags);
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
    impl->fullscreen = false;
    if (s.fullscreen) SetFullscreen(true);
    SetVsync(s.vsync);
    impl->quit = false;
    return true;
}

bool SdlWindow::IsOpen() const { return impl->window != nullptr; }

void SdlWindow::Close() {
    if (impl->accelerometer) SDL_SensorClose(impl->accelerometer);
    impl->accelerometer = nullptr;
    if (impl->context) SDL_GL_DeleteContext(impl->context);
    if (impl->window) SDL_DestroyWindow(impl->window);
    impl->context = nullptr;
    impl->window = nullptr;
    impl->fullscreen = impl->borderlessFullscreen = false;
    impl->controllers.Close();
    if (impl->videoInitialised) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        impl->videoInitialised = false;
    }
}

void SdlWindow::SetFullscreen(bool on) {
    if (!impl->window || on == impl->fullscreen) return;
    if (on && !impl->EnterFullscreen()) return;
    if (!on) impl->LeaveFullscreen();
    impl->fullscreen = on;
}

bool SdlWindow::Fullscreen() const { return impl->fullscreen; }

SdlWindow::Geometry SdlWindow::WindowedGeometry() const {
    return impl->fullscreen || !impl->window ? impl->windowed : impl->Current();
}

void SdlWindow::SetWindowedGeometry(const Geometry& g) {
    impl->windowed = g;
    if (!impl->window || impl->fullscreen) return;
    SDL_SetWindowSize(impl->window, g.width, g.height);
    SDL_SetWindowPosition(impl->window, g.x, g.y);
}

SdlWindow::Geometry SdlWindow::Impl::Current() const {
    Geometry g;
    SDL_GetWindowPosition(window, &g.x, &g.y);
    SDL_GetWindowSize(window, &g.width, &g.height);
    return g;
}

bool SdlWindow::Impl::EnterFullscreen() {
    windowed = Current();
    if (X11Desktop::WindowManagerRuns(window)) {
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) return true;
        Log::Warning("render", "The window cannot switch fullscreen on: {}.", SDL_GetError());
        return false;
    }
    // SDL would take the display's size as the window's without the window changing, and a
    // frame of that size would be cut off; a window without a manager is placed as it asks.
    SDL_Rect bounds;
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    if (SDL_GetDisplayBounds(display, &bounds) != 0) {
        Log::Warning("render", "The window cannot switch fullscreen on: {}.", SDL_GetError());
        return false;
    }
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    borderlessFullscreen = true;
    return true;
}

void SdlWindow::Impl::LeaveFullscreen() {
    if (borderlessFullscreen) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        borderlessFullscreen = false;
    } else if (SDL_SetWindowFullscreen(window, 0) != 0) {
        Log::Warning("render", "The window cannot switch fullscreen off: {}.", SDL_GetError());
    }
    SDL_SetWindowSize(window, windowed.width, windowed.height);
    SDL_SetWindowPosition(window, windowed.x, windowed.y);
}

bool SdlWindow::SetVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
    Log::Info("render", "The display refused to turn vsync {}: {}.", on ? "on" : "off", SDL_GetError());
    return false;
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (impl->window) SDL_GL_GetDrawableSize(impl->window, &width, &height);
}

void SdlWindow::Swap() {
    if (impl->window) SDL_GL_SwapWindow(impl->window);
}

bool SdlWindow::QuitRequested() const { return impl->quit; }

// ---- [3] events ----

glm::vec2 SdlWindow::Impl::WindowToInput(float x, float y) const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const float sx = ww > 0 ? float(w) / float(ww) : 1.0f, sy = wh > 0 ? float(h) / float(wh) : 1.0f;
    return {x * sx, float(h) - y * sy};
}

void SdlWindow::Impl::OpenAccelerometer() {
    for (int i = 0; i < SDL_NumSensors() && !accelerometer; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer = SDL_SensorOpen(i);
    if (accelerometer)
        Log::Info("input", "Tilting the device steers: its accelerometer '{}' is open.",
                  SDL_SensorGetName(accelerometer));
}

void SdlWindow::Impl::Handle(const SDL_Event& e, InputSystem* input) {
    if (e.type == SDL_QUIT) {
        quit = true;
        return;
    }
    if (controllers.Handle(e, input) || !input) return;
    Key key;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input->SetFocused(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input->SetFocused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                ApplicationFocus::SetWindowFocused(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat && ToKey(e.key.keysym.scancode, key)) input->SetKey(key, e.type == SDL_KEYDOWN);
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
        case SDL_SENSORUPDATE:
            if (accelerometer && e.sensor.which == SDL_SensorGetInstanceID(accelerometer))
                input->SetAcceleration(
                    ToScreenAcceleration(e.sensor.data, SDL_GetDisplayOrientation(0)));
            break;
        default: break;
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
