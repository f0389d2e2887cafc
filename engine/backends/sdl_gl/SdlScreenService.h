#pragma once
// The desktop screen through SDL's screen saver switch: NeverSleep turns the screen saver (and the
// display's power saving) off for as long as the game runs, SystemSetting hands it back to the
// system. Make it once the window is open, since SDL keeps the switch with its video.

#include "engine/render/ScreenService.h"

namespace engine {

class SdlScreenService : public ScreenService {
  public:
    /// Starts from the system's setting, so that only a request keeps the screen awake.
    SdlScreenService();

  protected:
    void ApplySleepTimeout(SleepTimeout timeout) override;
};

}  // namespace engine
