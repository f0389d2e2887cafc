#pragma once
// The game's window: SDL2 with an OpenGL ES 3.0 context (Mesa's llvmpipe serves when there is no
// GPU). It turns SDL's events into the input system's states: keys by their US-layout position,
// mouse and touch in window pixels (origin bottom left), game controllers (SdlControllers), the
// device's own accelerometer when it has one (in g along the screen's axes), and the focus (input
// pauses while unfocused). F11 toggles fullscreen.
//
// Fullscreen covers the display the window is on. Where no window manager runs (a bare X server)
// nothing would honour the request, so the window itself goes borderless and takes the display's
// place and size; either way the drawable size is the window's real one.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class InputSystem;

class SdlWindow {
public:
    struct Settings {
        int width = 1280;   ///< px
        int height = 720;   ///< px
        /// The top left corner on the desktop, px; empty, or off every display: centred.
        std::optional<int> x, y;
        bool fullscreen = false;
        bool vsync = true;
        bool resizable = true;
        std::string title = "Lanesplit";
        /// Controller mapping files in SDL's format, read in order over SDL's own mappings;
        /// files that are not there are passed over.
        std::vector<std::filesystem::path> controllerMappings;
        /// Called once SDL's video runs, before the window and its context are made (the
        /// longest part of opening): work that needs no window can start beside it here.
        std::function<void()> videoStarted;
    };

    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Whether a window can be opened here at all; `why` gets the reason when not.
    static bool DisplayAvailable(std::string& why);

    /// Opens the window with its context current. False, with `error` set, when it cannot.
    /// Unless SDL_VIDEODRIVER names a driver, only the window systems that DISPLAY and
    /// WAYLAND_DISPLAY name are tried: a display that does not answer is no display (NoDisplay),
    /// never an invisible window.
    bool Open(const Settings& settings, std::string& error);
    /// The last Open failed because no display answered.
    bool NoDisplay() const;
    bool IsOpen() const;
    void Close();

    /// Handles every waiting event, feeding `input` when given. False once the window was asked
    /// to close.
    bool PumpEvents(InputSystem* input);
    bool QuitRequested() const;

    /// A window's place and size on the desktop, px.
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Geometry&) const = default;
    };

    void SetFullscreen(bool on);
    bool Fullscreen() const;
    /// The window's place and size when not fullscreen: its own now, else as it was before
    /// fullscreen began.
    Geometry WindowedGeometry() const;
    /// Moves and sizes the window when not fullscreen (else what it returns to).
    void SetWindowedGeometry(const Geometry& geometry);
    /// On (1 frame per display refresh) or off (as fast as it draws); false when refused.
    bool SetVsync(bool on);

    /// The drawable size in pixels (may differ from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void Swap();

private:
    /// Starts SDL's video with an empty compose table (see the .cpp).
    bool StartVideo(std::string& error);
    bool StartVideoDriver(std::string& error);

    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
