#pragma once
// What the game asks of the display, through the current world's ScreenService. Without one the
// request is dropped (and one log line says so), as a world without a screen has nothing to keep
// awake.
//
//   Screen::SetSleepTimeout(SleepTimeout::NeverSleep);  // a run is watched, not touched

#include "engine/render/ScreenService.h"

namespace engine {

class Screen {
  public:
    static void SetSleepTimeout(SleepTimeout timeout);
    /// SystemSetting while the world has no ScreenService.
    static SleepTimeout GetSleepTimeout();

    /// The current world's screen service, or nullptr.
    static ScreenService* Service();
};

}  // namespace engine
