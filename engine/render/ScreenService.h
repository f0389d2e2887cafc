#pragma once
// The display as the game may ask things of it, as one subsystem of the world: for now whether the
// screen may dim and sleep while nobody touches the device. The platform backend turns the request
// into the system's own call; the headless one keeps a record of what was asked. Game code asks
// through the Screen facade.

#include "engine/core/Subsystem.h"

namespace engine {

/// How long the screen may stay untouched before the system dims it and lets it sleep.
enum class SleepTimeout {
    SystemSetting,  ///< as the player's system settings say
    NeverSleep,     ///< never, while the game runs
};

class ScreenService : public Subsystem {
  public:
    /// Applies `timeout` at once; asking for the current value again applies it again.
    void SetSleepTimeout(SleepTimeout timeout);
    SleepTimeout GetSleepTimeout() const { return sleepTimeout; }

  protected:
    /// The platform's own call for `timeout`.
    virtual void ApplySleepTimeout(SleepTimeout timeout) = 0;

  private:
    SleepTimeout sleepTimeout = SleepTimeout::SystemSetting;
};

}  // namespace engine
