#pragma once
// What SDL does not tell about an X11 desktop. Kept apart because Xlib's headers define macros
// (None, Success, Bool, ...) that must not reach the rest of the backend.

struct SDL_Window;

namespace engine {

class X11Desktop {
  public:
    /// False when `window` is on X11 and no window manager runs there (a bare Xvfb, a kiosk):
    /// then nothing honours a fullscreen request and the window keeps its size. True on other
    /// video drivers, which always have a compositor or need none.
    static bool WindowManagerRuns(SDL_Window* window);
};

}  // namespace engine
