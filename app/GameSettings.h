#pragma once
// The player's settings of this machine, apart from the game's progress (which the preference
// store keeps): how the window shows the game, how loud it plays and which controls ride it.
// SettingsFile reads and writes them; each value's range is here, beside its default.

#include <optional>

#include "engine/input/ActionBindings.h"
#include "game/rider/RideControls.h"

namespace app {

struct DisplaySettings {
    static constexpr int kMinSize = 320, kMaxSize = 16384;  ///< px, either side
    static constexpr int kMaxPosition = 65535;  ///< px from the desktop's origin, either way
    static constexpr int kMinFrameRateCap = 20, kMaxFrameRateCap = 1000;  ///< frames per second
    static constexpr float kMinResolutionScale = 0.25f;

    int width = 1280;  ///< px, the window when not fullscreen
    int height = 720;  ///< px
    /// The window's top left corner on the desktop, px; empty: centred.
    std::optional<int> x, y;
    bool fullscreen = false;
    bool vsync = true;
    /// At most this many frames per second; 0: as many as the display (or vsync) lets.
    int frameRateCap = 0;
    /// The 3D view is drawn at this share of the window's pixels and scaled up (0.25 to 1); the
    /// interface stays sharp. Less is faster on a slow machine.
    float resolutionScale = 1.0f;

    bool operator==(const DisplaySettings&) const = default;
};

struct AudioSettings {
    float master = 1.0f;   ///< 0 to 1, everything heard
    float music = 1.0f;    ///< 0 to 1, the music
    float effects = 1.0f;  ///< 0 to 1, every other sound

    bool operator==(const AudioSettings&) const = default;
};

struct GameSettings {
    DisplaySettings display;
    AudioSettings audio;
    /// The riding actions' controls (see game::RideControls).
    engine::ActionBindings controls = game::RideControls::Defaults();

    bool operator==(const GameSettings&) const = default;
};

}  // namespace app
