#pragma once
// The revive offer's pieces shared by the career and endless modes: its countdown (the label
// shows one second less each real second, the first at once, and the offer ends when it reaches
// 0) and the moment its panel comes into view. The panel is switched on, and its countdown
// started, the moment the offer opens; a UIAnimator on the panel may hold its entrance back (so
// that the player sees the crash first), and the offer's rules do not wait for it.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class ReviveOfferTimer {
  public:
    /// Counts `remaining` down from `seconds`, writing each value to `label`, one real second
    /// apart; calls `onEnd` after the last second. `remaining` must live as long as the routine
    /// (a field of the component that starts it).
    static engine::Routine Countdown(int seconds, engine::Ref<engine::Text> label, int& remaining,
                                     std::function<void()> onEnd);
    /// Real seconds from switching the panel on until it starts coming into view: the delay of
    /// the UIAnimator on it, 0 without one.
    static float EntranceDelay(const engine::Ref<engine::SceneObject>& panel);
    /// Raises "offer_shown" with the delay once the panel comes into view, if `open` is still
    /// true then. `open` must live as long as the routine.
    static engine::Routine AnnounceShown(float delay, const bool& open);
};

}  // namespace game
