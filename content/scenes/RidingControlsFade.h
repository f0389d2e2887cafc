#pragma once
// Fades the on-screen riding controls out while the player rides with the keyboard or a
// controller, and back in on the next pointer movement, click or touch. The controls stay
// pressable while faded, so a press where one sits both shows them and works it. With a pinned
// control type the controls show exactly when that type uses them.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}
namespace game {
class MobileInputHandler;
}

namespace content {

class RidingControlsFade : public engine::Component {
  public:
    // ---- authored ----
    engine::Ref<engine::CanvasGroup> group;  ///< the controls' own group; its alpha is faded
    engine::Ref<game::MobileInputHandler> input;
    float fadeTime = 0.25f;    ///< s of real time from shown to hidden and back
    float hiddenAlpha = 0.0f;  ///< the group's alpha once faded out

    /// Whether the controls are on show (or fading in).
    bool IsShown() const { return shown; }

    void OnStart() override;
    void OnFrame() override;

  private:
    /// Whether the controls should be on show after this frame's input.
    bool WantShown() const;

    bool shown = true;
};

}  // namespace content
