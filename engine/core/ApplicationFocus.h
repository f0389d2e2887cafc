#pragma once
// Whether the game has the player's attention, as a phone would tell it: the window has the
// focus and no full-screen ad of an outside network covers it. An ad that opens takes the focus
// and gives it back when it closes, as switching to another app and back would. Changed is
// raised with the new state each time it flips, never for a repeat.

#include "engine/core/Event.h"

namespace engine {

class ApplicationFocus {
  public:
    /// The window gained (true) or lost (false) the keyboard focus.
    static void SetWindowFocused(bool focused);
    /// A full-screen ad opened (true) or closed (false); they may stack.
    static void SetCoveredByAd(bool covered);
    static bool HasFocus();
    /// A full-screen ad is on screen: its own buttons take the keys.
    static bool CoveredByAd();
    static Event<bool>& Changed();

  private:
    static void Update(bool windowFocused, int adsCovering);
};

}  // namespace engine
