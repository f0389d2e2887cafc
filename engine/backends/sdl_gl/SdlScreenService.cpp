#include "engine/backends/sdl_gl/SdlScreenService.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

SdlScreenService::SdlScreenService() {
    // SDL switches the screen saver off by itself when its video starts; the menus leave it to
    // the system, and only a run that asks keeps the screen awake.
    SetSleepTimeout(SleepTimeout::SystemSetting);
}

void SdlScreenService::ApplySleepTimeout(SleepTimeout timeout) {
    const bool awake = timeout == SleepTimeout::NeverSleep;
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    if (SDL_IsScreenSaverEnabled() == (awake ? SDL_TRUE : SDL_FALSE))
        Log::Warning("render",
                     "SDL did not switch the screen saver {}: its video is not running; open the "
                     "window before making the SdlScreenService.",
                     awake ? "off" : "on");
}

}  // namespace engine
