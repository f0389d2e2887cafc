/*
 * Provides the timed parts of a revive offer as static routines that keep no state of their own.
 * The caller owns the counter and the open flag, which are passed by reference, so changes it
 * makes during a wait are seen when the routine resumes.
 */
#include "game/modes/ReviveOfferTimer.h"

#include <fmt/format.h>

#include "engine/core/ApplicationFocus.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/ui/UIAnimator.h"

namespace game {

engine::Routine ReviveOfferTimer::Countdown(int seconds, engine::Ref<engine::Text> label,
                                            int& remaining, std::function<void()> onEnd) {
    remaining = seconds;
    while (remaining > 0) {
        // Lowered before it is shown: 5 seconds appear as 4, 3, 2, 1, 0, and the 0 stays up for
        // the last second before onEnd runs. A start value of 0 ends at once.
        --remaining;
        if (label) label->SetText(fmt::format("{}", remaining));
        co_await engine::WaitRealSeconds{1.0f};
        // the offer holds while a video covers the game, as the app itself would on a phone
        if (!engine::ApplicationFocus::HasFocus())
            co_await engine::WaitUntil{[] { return engine::ApplicationFocus::HasFocus(); }};
    }
    onEnd();
}

float ReviveOfferTimer::EntranceDelay(const engine::Ref<engine::SceneObject>& panel) {
    const UIAnimator* entrance = panel ? panel->GetComponent<UIAnimator>() : nullptr;
    // An animator that does not start on enable counts as no delay.
    return entrance && entrance->StartOnEnable ? entrance->delay : 0.0f;
}

engine::Routine ReviveOfferTimer::AnnounceShown(float delay, const bool& open) {
    if (delay > 0) co_await engine::WaitRealSeconds{delay};
    if (open) GameEvents::Raise("offer_shown", {{"delay", static_cast<double>(delay)}});
}

}  // namespace game
