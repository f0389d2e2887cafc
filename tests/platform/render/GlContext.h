#pragma once
// A GL ES 3.0 context for tests: a small window on the display when there is one, else SDL's
// offscreen driver (EGL without any display), so the GPU tests run on a bare build machine too.

#include "engine/backends/sdl_gl/SdlWindow.h"

#include <cstdlib>
#include <string>

namespace testing_gl {

class GlContext {
public:
    GlContext() {
        std::string why;
        if (!engine::SdlWindow::DisplayAvailable(why)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::SdlWindow::Settings s;
        s.width = 64;
        s.height = 64;
        s.vsync = false;
        s.resizable = false;
        open = window.Open(s, error);
    }
    bool Open() const { return open; }
    const std::string& Error() const { return error; }
    engine::SdlWindow& Window() { return window; }

private:
    engine::SdlWindow window;
    std::string error;
    bool open = false;
};

}  // namespace testing_gl
