#pragma once
// Shows the wheelie's charge on the on-screen wheelie button and on the keyboard hint: a ring
// round the button fills as the charge builds (and drains during a wheelie), the button and its
// label stay dim until the charge is full, and the button pulses when a wheelie is ready. The
// hint ("E  WHEELIE 45%", "E  WHEELIE READY") shows while the on-screen controls are faded out
// for a keyboard or controller rider. It reads the bike after the frame has moved it; labels are
// written only when their text changes.

#include <fmt/format.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/rider/WheelingState.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace content {

class HoldButton;
class RidingControlsFade;

class WheelieChargeDisplay : public engine::Component {
  public:
    // ---- authored ----
    engine::Ref<engine::Image> ring;               ///< a Filled Radial360 image round the button
    engine::Ref<HoldButton> button;                ///< the wheelie button; its idle alpha is dimmed
    engine::Ref<engine::Text> label;               ///< the button's caption
    engine::Ref<engine::Text> hint;                ///< the keyboard hint
    engine::Ref<RidingControlsFade> controlsFade;  ///< the hint shows while it hides the controls
    float dimAlpha = 0.25f;                        ///< the button's idle alpha while charging
    float readyAlpha = 0.7f;                       ///< and once charged
    float pulseScale = 1.18f;    ///< the button's size at the top of the ready pulse
    float pulseTime = 0.3f;      ///< s of real time of one pulse
    float pulseInterval = 2.0f;  ///< real s between pulses while the charge waits to be used

    /// The hint's text for a state and charge (0 to 1), with the key that pulls a wheelie.
    static std::string HintText(game::WheelingState state, float charge, const std::string& key);
    /// Puts a charge ring on the wheelie button `disc` (its caption child "Label"), a keyboard
    /// hint at the foot of `screen`, and the display itself on `screen`.
    static WheelieChargeDisplay& Build(engine::SceneObject& screen, HoldButton& disc,
                                       RidingControlsFade& controlsFade);

    void OnAfterFrame() override;

  private:
    void ShowCharge(game::WheelingState state, float charge);
    void ShowHint(game::WheelingState state, float charge);
    void Pulse();
    static std::string WheelieKey();
    static void WriteHint(game::WheelingState state, float charge, const std::string& key,
                          fmt::memory_buffer& out);

    bool ready = false;    // charged at the last frame
    float sincePulse = 0;  // real s since the last pulse
};

}  // namespace content
